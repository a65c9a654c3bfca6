#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Base of the stand-ins' overlays. Opened on the stand-ins' clock; closed by one of its buttons,
// or by itself after `closeAfter` seconds (the scenario behaviour, where nobody taps).
class OverlayView : public Component {
public:
    static void Register(TypeBuilder<OverlayView>& t);
    void Update() override;

    // When it opened, on the stand-ins' clock.
    double openedAt = 0;
    double closeAfter = -1; // below 0: only a button closes it

    // Seconds on the stand-ins' clock since it opened.
    double SecondsOpen() const;
    // Removes the overlay and runs OnClosed, once.
    void Close();
    // Close has run.
    bool closed() const { return closed_; }

protected:
    // Every frame while open, before the timed close.
    virtual void Tick(double /*secondsOpen*/) {}
    // The timed close; a form answers here before it closes.
    virtual void OnTimedClose() { Close(); }
    virtual void OnClosed() {}

private:
    bool closed_ = false;
};

} // namespace br
