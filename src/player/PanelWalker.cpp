/*
 * Clears whatever covers the game between fights by finding active overlays and panels and sending
 * taps to their buttons through a callback. Each step drops stale records, then handles overlays,
 * and looks at the game's own panels only when no overlay is up. A panel first has to stand for
 * the reading time, then one button is picked by name and probed for visibility before the tap
 * goes out. The time of the next allowed tap is shared by both paths, so one step sends at most
 * one tap.
 */
#include "player/PanelWalker.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/services/ConsentFormView.h"
#include "platform/services/OverlayView.h"
#include "platform/services/TestAdvertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/WidgetQueries.h"
#include "rewards/RandomWeaponSelector.h"
#include "rewards/WinRewardController.h"
#include "ui/CheckInternet.h"
#include "ui/RateusHandler.h"
#include "ui/UIManager.h"

namespace br {

namespace {
// A reader's pace: a panel is looked at before its first tap, taps come no quicker than this.
constexpr double kReadSeconds = 0.5;
constexpr double kTapGap = 0.6;
// A button already tapped is tapped again only when it still stands this long after.
constexpr double kRetapSeconds = 6;
// The roulette runs 2 s and closes 2.5 s later; still up long after, it wants an advert.
constexpr double kRoulettePatience = 6;

bool Active(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Walks parent before children and leaves out inactive branches, so of two buttons matching the
// same name the earlier one in the hierarchy is tried first.
void CollectButtons(GameObject& o, std::vector<Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Button* b = o.GetComponent<Button>()) out.push_back(b);
    for (Transform* c : o.transform().children())
        CollectButtons(c->gameObject(), out);
}
} // namespace

PanelWalker::PanelWalker(World& world, bool consents, TapFn tap)
    : world_(world), consents_(consents), tap_(std::move(tap)) {}

bool PanelWalker::Step() {
    // Real time: the game's clock stands still while an advert covers it.
    double now = world_.time().realtimeSinceStartup;
    // Forgetting a hidden panel makes it wait out the reading time again when it comes back.
    std::erase_if(seen_, [](const Seen& s) { return !Active(s.panel); });
    // Entries of merely hidden buttons stay, so the retap wait still holds if the button is shown
    // again soon.
    std::erase_if(tapped_, [](const Tapped& t) { return !t.button; });
    return Overlays(now) || GamePanels(now);
}

// The first call for a panel only starts its clock. First seen at 10.0, it is refused at 10.4 and
// accepted from 10.5.
bool PanelWalker::Up(GameObject* panel, double now) {
    if (!panel || !panel->activeInHierarchy()) return false;
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.panel.Get() == panel; });
    if (it == seen_.end()) {
        seen_.push_back({Ref<GameObject>(panel), now});
        return false;
    }
    return now - it->since >= kReadSeconds;
}

bool PanelWalker::TapIn(GameObject& root, const std::vector<const char*>& names, double now) {
    if (now < nextTap_) return false;
    std::vector<Button*> buttons;
    CollectButtons(root, buttons);
    // Names are the outer loop, so an earlier name wins wherever its button sits in the hierarchy.
    for (const char* name : names)
        for (Button* b : buttons) {
            GameObject& o = b->gameObject();
            // A leading '=' asks for the exact name ("Consent" is also part of "DoNotConsent").
            bool match = name[0] == '=' ? o.name() == name + 1 : o.name().find(name) != std::string::npos;
            if (!match) continue;
            auto done = std::find_if(tapped_.begin(), tapped_.end(),
                                     [&](const Tapped& t) { return t.button.Get() == &o; });
            // A button tapped at 20 is passed over until 26, while the search goes on to other
            // buttons and names.
            if (done != tapped_.end() && now - done->at < kRetapSeconds) continue;
            WidgetProbe probe = ProbeWidget(world_, o);
            if (!probe.visible || !probe.interactable) continue;
            tap_(probe.centre);
            // Only a tap that went out delays the next one; a fruitless search may be repeated on
            // the next step.
            nextTap_ = now + kTapGap;
            if (done != tapped_.end())
                done->at = now;
            else
                tapped_.push_back({Ref<GameObject>(&o), now});
            return true;
        }
    return false;
}

bool PanelWalker::Overlays(double now) {
    bool any = false;
    for (OverlayView* view : world_.FindObjectsOfType<OverlayView>()) {
        if (view->closed() || !view->gameObject().activeInHierarchy()) continue;
        // Set before the reading check, so the level is held back while the overlay is still being
        // read.
        any = true;
        if (!Up(&view->gameObject(), now)) continue;
        if (dynamic_cast<ConsentFormView*>(view)) {
            TapIn(view->gameObject(), {consents_ ? "=Consent" : "=DoNotConsent"}, now);
        } else if (auto* advert = dynamic_cast<TestAdvertView*>(view)) {
            // A rewarded advert is watched to its end; an interstitial closes once it may.
            if (advert->CountdownOver()) TapIn(view->gameObject(), {"Close"}, now);
        } else {
            TapIn(view->gameObject(), {"NotNow", "Close"}, now);
        }
    }
    return any;
}

bool PanelWalker::GamePanels(double now) {
    bool any = false;
    auto panel = [&](GameObject* p, const std::vector<const char*>& names) {
        if (!p || !p->activeInHierarchy()) return;
        any = true;
        if (Up(p, now)) TapIn(*p, names, now);
    };
    if (CheckInternet* net = CheckInternet::instance.Get())
        panel(net->PanelToShow.Get(), {"CheckAgain", "Wifi"});
    // Stopping here keeps taps off the panels below, and the reading clock of one not seen before
    // starts only once this one is gone.
    if (any) return true;
    for (RateusHandler* rate : world_.FindObjectsOfType<RateusHandler>()) {
        panel(rate->Rateus.Get(), {"Later"});
        panel(rate->googlepanel.Get(), {"Rate", "Close", "Later"});
    }
    if (any) return true;
    if (WinRewardController* reward = WinRewardController::Inst.Get())
        panel(reward->RewardPanel.Get(), {"NoThanks"});
    if (any) return true;
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) return false;
    panel(ui->winPanel.Get(), {"NoThanks", "Next", "Continue"});
    panel(ui->losePanel.Get(), {"Retry", "Restart", "Continue", "NoThanks"});
    if (any) return true;

    GameObject* roulette = ui->Bonus_Weapon_Panel.Get();
    if (!roulette || !roulette->activeInHierarchy()) return false;
    // A different panel object starts afresh; the negative time marks its weapon as not yet taken.
    if (roulette != roulette_.Get()) {
        roulette_ = roulette;
        rouletteTakenAt_ = -1;
    }
    // The tap gap is checked here because tapButton, unlike TapIn, does not check it.
    if (!Up(roulette, now) || now < nextTap_) return true;
    RandomWeaponSelector* selector = roulette->GetComponent<RandomWeaponSelector>();
    if (!selector) selector = roulette->GetComponentInChildren<RandomWeaponSelector>();
    if (!selector) return true;
    auto tapButton = [&](const Ref<Button>& b) {
        if (!b) return false;
        WidgetProbe probe = ProbeWidget(world_, b->gameObject());
        if (!probe.visible || !probe.interactable) return false;
        tap_(probe.centre);
        nextTap_ = now + kTapGap;
        return true;
    };
    // Take the free bonus weapon once; decline it if the panel still stands long after.
    if (rouletteTakenAt_ < 0) {
        // Only a tap that went out starts the patience; an unreachable claim button is tried again
        // on a later step. Taken at 30, the panel is declined once the time is past 36.
        if (tapButton(selector->claimBtn)) rouletteTakenAt_ = now;
    } else if (now - rouletteTakenAt_ > kRoulettePatience) {
        tapButton(selector->nothanksBtn);
    }
    return true;
}

} // namespace br
