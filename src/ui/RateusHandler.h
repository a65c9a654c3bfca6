#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// The star panel's buttons: the rating event, closing the panel or swapping it for the
// store-review panel, and marking the one-shot prompt as done (stored "RateUs" = 1).
class RateusHandler : public Component {
public:
    // The star panel.
    Ref<GameObject> Rateus;
    // The store-review panel.
    Ref<GameObject> googlepanel;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<RateusHandler>& t);

    // Sends "F_Rate_Value_" + the rate-us level + "_RateNumber_" + the stars.
    void Ratingnum(int starnum);
    // Closes the star panel; the prompt counts as done 1 s later.
    void hiderate();
    // Swaps the star panel for the store-review panel; the prompt counts as done 1 s later.
    void showwin();
    // The prompt counts as done 1.5 s later.
    void Senderatevent();
    // The same as Senderatevent, for the panel's second button.
    void Senderateventt();
    // Stores "RateUs" = 1: the prompt is not offered again.
    void SetRatePref();
};

} // namespace br
