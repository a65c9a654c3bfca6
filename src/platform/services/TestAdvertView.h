#pragma once
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/services/OverlayView.h"

namespace br {

class Button;
class Text;
class World;

// A full-screen test advert: what it is, a countdown and a close button. A rewarded one counts
// as watched only when it stays open to the end of its countdown; an interstitial can be closed
// once its countdown is over.
class TestAdvertView : public OverlayView {
public:
    static void Register(TypeBuilder<TestAdvertView>& t);

    // What to show and how it behaves.
    struct Options {
        std::string network; // shown on the advert ("mediation", "direct network")
        std::string kind;    // "Interstitial", "Rewarded video", ...
        bool rewarded = false;
        double watchSeconds = 1;
        bool complete = true;   // the behaviour's answer when it closes by itself
        bool autoClose = false; // closes by itself after watchSeconds
    };
    // Opens one on the stand-ins' canvas; `closed(watched)` runs on the main thread when it goes.
    static TestAdvertView& Open(World& world, const Options& options,
                                std::function<void(bool watched)> closed);

    // As opened (see Options).
    std::string kind;
    bool rewarded = false;
    double watchSeconds = 1;
    bool complete = true;

    // Whether the countdown has run out.
    bool CountdownOver() const;

protected:
    void Tick(double secondsOpen) override;
    void OnTimedClose() override;
    void OnClosed() override;

private:
    void CloseByPlayer();
    std::function<void(bool)> closed_;
    bool watched_ = false;
    Ref<Text> countdown_;
    Ref<Button> close_;
};

} // namespace br
