#pragma once
#include <functional>
#include <memory>
#include <optional>

namespace br {

// How a request or launch ended.
enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

// What a review request returns: the ticket for one launch of the store's review flow.
struct PlayReviewInfo {
    int id = 0;
};

// The in-app review API: a review manager that requests and launches the store's review flow.
// Completions may arrive on another thread.
class InAppReview {
public:
    virtual ~InAppReview() = default;
    // `done` gets the review info, or an error code other than NoError and no info.
    virtual void
    RequestReviewFlow(std::function<void(std::optional<PlayReviewInfo>, ReviewErrorCode)> done) = 0;
    // Shows the store's rating dialogue; `done` runs once it has closed (whatever the player did).
    virtual void LaunchReviewFlow(const PlayReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

} // namespace br
