// The desktop stand-in of the in-app review API: requests succeed (or fail) after the latency,
// and a launch shows the store's rating dialogue over the game.
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/RatingView.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"

namespace br {
namespace {

// Both calls record themselves and answer through StandInContext::After, so `done` runs later on
// its worker thread, not inside the call. A request takes its outcome and delay from
// StandInBehaviour. A launch opens a RatingView and reports NoError from the callback handed to
// it.
class ReviewStandIn : public InAppReview {
public:
    void
    RequestReviewFlow(std::function<void(std::optional<PlayReviewInfo>, ReviewErrorCode)> done) override {
        Deployment::Record("review", "request_review_flow");
        const auto& b = StandInBehaviour::Current().review;
        bool error = b.requestError;
        // The task gets copies of the outcome and the id, so a change of behaviour or a further
        // request during the wait does not alter this answer. A failing request uses up an id too.
        int id = ++lastId_;
        StandInContext::Get().After(b.latency, [done, error, id] {
            if (error)
                done(std::nullopt, ReviewErrorCode::ErrorRequestingFlow);
            else
                done(PlayReviewInfo{id}, ReviewErrorCode::NoError);
        });
    }

    void LaunchReviewFlow(const PlayReviewInfo&, std::function<void(ReviewErrorCode)> done) override {
        Deployment::Record("review", "launch_review_flow");
        StandInContext& context = StandInContext::Get();
        World* world = context.world();
        if (!world) return;
        // The callback only queues a task with zero delay, which moves `done` off the view's own
        // call.
        RatingView::Open(*world, StandInBehaviour::Current().autoClose, context.Guard([done] {
            StandInContext::Get().After(0, [done] { done(ReviewErrorCode::NoError); });
        }));
    }

private:
    int lastId_ = 0;
};

} // namespace

std::unique_ptr<InAppReview> MakeReviewStandIn() {
    return std::make_unique<ReviewStandIn>();
}

} // namespace br
