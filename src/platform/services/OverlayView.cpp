#include "platform/services/OverlayView.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/StandInContext.h"

namespace br {

void OverlayView::Register(TypeBuilder<OverlayView>& t) {
    t.Field("openedAt", &OverlayView::openedAt);
    t.Field("closeAfter", &OverlayView::closeAfter);
    t.Method("Close", &OverlayView::Close);
}

double OverlayView::SecondsOpen() const {
    return StandInContext::Get().Now() - openedAt;
}

void OverlayView::Update() {
    if (closed_) return;
    double open = SecondsOpen();
    Tick(open);
    // Tick may have closed the overlay, so the flag is read again.
    if (!closed_ && closeAfter >= 0 && open + 1e-6 >= closeAfter) OnTimedClose();
}

void OverlayView::Close() {
    if (closed_) return;
    // Set first, so a nested Close returns at once.
    closed_ = true;
    world().Destroy(&gameObject());
    OnClosed();
}

} // namespace br
