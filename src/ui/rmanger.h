#pragma once
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/services/InAppReview.h"

namespace br {

template <class T> class TypeBuilder;

// The store-review panel: starts the store's in-app review flow when it starts and on its button,
// unless the rating prompt is already done (stored "RateUs" is 1).
class rmanger : public Component {
public:
    // The in-app review API's review manager of the running sequence.
    InAppReview* _reviewManager = nullptr;
    // The review info of the last request, until its launch has finished.
    std::optional<PlayReviewInfo> _playReviewInfo;
    // Held; no operation reads it.
    int count = 0;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<rmanger>& t);
    // Starts the review sequence (callrateusepanel).
    void Start() override;

    // Starts the review sequence while stored "RateUs" is 0 (the prompt not yet done).
    void callrateusepanel();

private:
    void RequestReview();
};

} // namespace br
