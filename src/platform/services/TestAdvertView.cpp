/*
 * Builds a full-screen test advert and reports how it ended. Open creates the widgets, keeps the
 * caller's callback and draws the first state; Tick then refreshes the countdown and the close
 * button from the seconds open. The advert goes either by the player's button or by its timer.
 * Both paths settle whether it counts as watched before closing, and OnClosed passes that answer
 * to the callback.
 */
#include "platform/services/TestAdvertView.h"

#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/services/StandInContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace br {

void TestAdvertView::Register(TypeBuilder<TestAdvertView>& t) {
    t.Field("kind", &TestAdvertView::kind);
    t.Field("rewarded", &TestAdvertView::rewarded);
    t.Field("watchSeconds", &TestAdvertView::watchSeconds);
    t.Field("complete", &TestAdvertView::complete);
}

TestAdvertView& TestAdvertView::Open(World& world, const Options& o, std::function<void(bool)> closed) {
    using overlay::Area;
    Image& back = overlay::Panel(overlay::Root(world), "TestAdvert", {}, {0.07f, 0.09f, 0.15f, 0.98f});
    GameObject& root = back.gameObject();
    auto* view = root.AddComponent<TestAdvertView>();
    view->kind = o.kind;
    view->rewarded = o.rewarded;
    view->watchSeconds = o.watchSeconds;
    view->complete = o.complete;
    view->openedAt = StandInContext::Get().Now();
    view->closeAfter = o.autoClose ? o.watchSeconds : -1;
    view->closed_ = std::move(closed);

    overlay::Label(root, "Header", overlay::Wording(world, "advert.header"), {{0.05f, 0.86f}, {0.75f, 0.96f}},
                   48, TextAnchor::MiddleLeft, {0.7f, 0.75f, 0.85f, 1});
    overlay::Label(root, "Title", o.kind, {{0.05f, 0.55f}, {0.95f, 0.68f}}, 110, TextAnchor::MiddleCenter)
        .fontStyle = FontStyle::Bold;
    overlay::Label(root, "Network", o.network, {{0.05f, 0.49f}, {0.95f, 0.55f}}, 48, TextAnchor::MiddleCenter,
                   {0.7f, 0.75f, 0.85f, 1});
    Image& creative =
        overlay::Panel(root, "Creative", {{0.1f, 0.26f}, {0.9f, 0.45f}}, {0.2f, 0.45f, 0.85f, 1}, "panel");
    overlay::Label(creative.gameObject(), "Text", overlay::Wording(world, "advert.body"),
                   {{0.05f, 0.05f}, {0.95f, 0.95f}}, 46, TextAnchor::MiddleCenter);
    view->countdown_ = &overlay::Label(root, "Countdown", "", {{0.05f, 0.14f}, {0.95f, 0.22f}}, 56);
    Ref<TestAdvertView> self(view);
    view->close_ = &overlay::MakeButton(root, "Close", overlay::Wording(world, "advert.close"),
                                        {{0.74f, 0.88f}, {0.96f, 0.95f}}, {0.35f, 0.38f, 0.45f, 1},
                                        [self] { self.Call(&TestAdvertView::CloseByPlayer); });
    // Fills the countdown label, created empty above, and sets the button's state at once, so an
    // interstitial with time to run does not open with a working close button.
    view->Tick(0);
    return *view;
}

bool TestAdvertView::CountdownOver() const {
    // The slack absorbs rounding in the clock's differences: with 5 seconds to watch, 4.9999995
    // already counts as over. Tick uses the same slack, so the label and this test agree.
    return SecondsOpen() + 1e-6 >= watchSeconds;
}

void TestAdvertView::Tick(double secondsOpen) {
    // Rounds up, so the label reaches 0 only at the end: of 5 seconds, 1.2 open leave 3.8, shown
    // as 4. Without the slack, a remainder a hair above 3 would show as 4.
    int left = static_cast<int>(std::ceil(std::max(0.0, watchSeconds - secondsOpen) - 1e-6));
    std::string key = rewarded ? (left > 0 ? "advert.rewardIn" : "advert.rewardGranted")
                               : (left > 0 ? "advert.closeIn" : "advert.closeNow");
    std::string text = overlay::Wording(world(), key);
    // Only the first {0} is replaced; a wording without one is shown unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(left));
    countdown_.With([&](Text& t) { t.text = text; });
    // An interstitial can be skipped only once its countdown is over; a rewarded one at any time.
    close_.With([&](Button& b) { b.interactable = rewarded || left == 0; });
}

void TestAdvertView::CloseByPlayer() {
    // Repeats the button's own rule, so a call that arrives too early by another way changes
    // nothing.
    if (!rewarded && !CountdownOver()) return;
    // A rewarded advert of 5 seconds closed after 3 reports false; after 5 it reports whatever
    // complete says.
    watched_ = CountdownOver() && complete;
    Close();
}

void TestAdvertView::OnTimedClose() {
    // Needs no countdown test, as the timer is set to watchSeconds.
    watched_ = complete;
    Close();
}

void TestAdvertView::OnClosed() {
    // Moved into a local first, so the running callback does not live in a member of the view that
    // is closing.
    if (auto done = std::move(closed_)) done(watched_);
}

} // namespace br
