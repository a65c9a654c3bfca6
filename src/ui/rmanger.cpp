#include "ui/rmanger.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/services/MainThreadHandler.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"

namespace br {

void rmanger::Register(TypeBuilder<rmanger>& t) {
    t.Field("count", &rmanger::count);
    t.Method("callrateusepanel", &rmanger::callrateusepanel);
}

void rmanger::Start() {
    callrateusepanel();
}

void rmanger::callrateusepanel() {
    if (PlayerPrefs::GetInt("RateUs", 0) == 0) RequestReview();
}

// The review sequence: request, then launch with the returned info; each step continues on the
// main thread when the API answers. A failed request ends it silently.
void rmanger::RequestReview() {
    _reviewManager = &Services::Review();
    _reviewManager->RequestReviewFlow(
        OnMainThread(this, [](rmanger& r, const std::optional<PlayReviewInfo>& info, ReviewErrorCode error) {
            if (error != ReviewErrorCode::NoError || !info) return;
            r._playReviewInfo = info;
            r._reviewManager->LaunchReviewFlow(*info, OnMainThread(&r, [](rmanger& self, ReviewErrorCode) {
                self._playReviewInfo.reset();
            }));
        }));
}

} // namespace br
