/*
 * Pays out the level reward and leads on to the next scene. OnEnable resets the choice, and
 * LateUpdate keeps turning the needle's rotation into MultiplyableCash until StopNeedle clears
 * win. One path then runs through a rewarded advert to RewardedPayout, the other through
 * NoRewardMultiply, which also starts LevelCompleted to raise the level and load the scene. Both
 * paths note the wallet in walletBefore_ before adding cash, because the delayed counters need the
 * old amount.
 */
#include "rewards/LevelCompletePanel.h"

#include "ads/MaxAdsManager.h"
#include "core/PrefManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "rewards/RewardedAdvert.h"
#include "rewards/WinRewardController.h"
#include "telemetry/Firebasecall.h"
#include "ui/UIManager.h"

namespace br {

namespace {
// Paid as it is on a decline; the needle turns it into 200, 300 or 500.
constexpr int kBaseReward = 100;
constexpr float kCounterSeconds = 1.5f;

// Does nothing when the reference is empty or the object has no Button, so callers need no checks
// of their own.
void SetInteractable(const Ref<GameObject>& buttonObject, bool on) {
    if (GameObject* o = buttonObject.Get())
        if (Button* b = o->GetComponent<Button>()) b->interactable = on;
}
} // namespace

void LevelCompletePanel::Register(TypeBuilder<LevelCompletePanel>& t) {
    t.Field("positionText", &LevelCompletePanel::positionText);
    t.Field("coinsText", &LevelCompletePanel::coinsText);
    t.Field("knocksText", &LevelCompletePanel::knocksText);
    t.Field("totalCoinsText", &LevelCompletePanel::totalCoinsText);
    t.Field("CashBarText", &LevelCompletePanel::CashBarText);
    t.Field("positionGoldText", &LevelCompletePanel::positionGoldText);
    t.Field("coinsGoldText", &LevelCompletePanel::coinsGoldText);
    t.Field("knocksGoldText", &LevelCompletePanel::knocksGoldText);
    t.Field("claimBtn", &LevelCompletePanel::claimBtn);
    t.Field("noThanksBtn", &LevelCompletePanel::noThanksBtn);
    t.Field("coinsAnimations", &LevelCompletePanel::coinsAnimations);
    t.Field("coinsAnimations1", &LevelCompletePanel::coinsAnimations1);
    t.Field("IsMultiplay", &LevelCompletePanel::IsMultiplay);
    t.Field("posMultiply", &LevelCompletePanel::posMultiply);
    t.Field("coinMultiply", &LevelCompletePanel::coinMultiply);
    t.Field("knocksMultiply", &LevelCompletePanel::knocksMultiply);
    t.Field("levelRewardCoins", &LevelCompletePanel::levelRewardCoins);
    t.Field("tempCoins", &LevelCompletePanel::tempCoins);
    t.Field("Neddle", &LevelCompletePanel::Neddle);
    t.Field("Neddle1", &LevelCompletePanel::Neddle1);
    t.Field("NeddleTransforms", &LevelCompletePanel::NeddleTransforms);
    t.Field("RewardCoins", &LevelCompletePanel::RewardCoins);
    t.Field("zAngle", &LevelCompletePanel::zAngle);
    t.Field("CashAnim", &LevelCompletePanel::CashAnim);
    t.Field("MultiplyableCash", &LevelCompletePanel::MultiplyableCash);
    t.Field("win", &LevelCompletePanel::win);
    t.Field("levelNum", &LevelCompletePanel::levelNum);
    t.Field("rewardevalue", &LevelCompletePanel::rewardevalue);
    t.Field("cashBar", &LevelCompletePanel::cashBar);
    t.Field("Pin", &LevelCompletePanel::Pin);
    t.Method("Reward3x", &LevelCompletePanel::Reward3x);
    t.Method("NoRewardMultiply", &LevelCompletePanel::NoRewardMultiply);
    t.Method("LoadGarage", &LevelCompletePanel::LoadGarage);
}

int LevelCompletePanel::NeedleMultiplier(float z) {
    double v = z;
    // Tested from the inner band outwards, because the band for 3 contains the band for 5: 0.1
    // gives 5, -0.4 gives 3 and 0.7 gives 2.
    if (v > -0.2 && v < 0.17) return 5;
    if (v > -0.59 && v < 0.58) return 3;
    return 2;
}

void LevelCompletePanel::OnEnable() {
    // Read at each opening and kept, so LevelCompleted's event still names the level just played.
    levelNum = PrefManager::GetLevel();
    IsMultiplay = false;
    win = true;
    declined_ = false;
    if (transform().childCount() > 0) {
        GameObject& first = transform().GetChild(0)->gameObject();
        first.SetActive(true);
        // Keeps its anchors: the cash bar sits on the panel where it sat on the heads-up display.
        if (GameObject* bar = cashBar.Get()) bar->transform().SetParent(&first.transform(), false);
        first.SetActive(true);
    }
    // The rating panel opens only when this level equals rateUs_value and the stored RateUs number
    // is 0, which is also its default.
    if (Firebasecall::rateUs_value == static_cast<double>(levelNum) && PlayerPrefs::GetInt("RateUs", 0) == 0)
        if (UIManager* ui = UIManager::Instance.Get()) ui->Rate_Us_Panel.Call(&GameObject::SetActive, true);
}

void LevelCompletePanel::Start() {
    StartCoroutine(StartSequence());
}

Co LevelCompletePanel::StartSequence() {
    // Set ahead of the wait, so the multiplied amount need not stay 0 for the 0.2 s that the
    // labels take.
    levelRewardCoins = kBaseReward;
    co_await Wait(0.2f);
    if (Text* t = CashBarText.Get()) t->text = std::to_string(PrefManager::GetCash());
    if (Text* t = totalCoinsText.Get()) t->text = "+" + std::to_string(levelRewardCoins);
}

void LevelCompletePanel::LateUpdate() {
    if (!win) return;
    GameObject* needle = NeddleTransforms.Get();
    if (!needle) return;
    // A quaternion component, not degrees: for a turn about z alone it is the sine of half the
    // angle, so 0.5 means 60 degrees.
    zAngle = needle->transform().localRotation().z;
    MultiplyableCash = levelRewardCoins * NeedleMultiplier(zAngle);
    if (Text* t = RewardCoins.Get()) t->text = std::to_string(MultiplyableCash);
}

// Clearing win makes LateUpdate return early, so MultiplyableCash keeps its last value, and
// switching off both animators ends the swing.
void LevelCompletePanel::StopNeedle() {
    win = false;
    IsMultiplay = true;
    Neddle.Call(&Animator::SetEnabled, false);
    Neddle1.Call(&Animator::SetEnabled, false);
}

void LevelCompletePanel::Reward3x() {
    // Without a ready advert only the toast appears; the needle stays live and the button can be
    // pressed again.
    if (!RewardedAdReady()) {
        ToastAdNotAvailable();
        return;
    }
    // The callback runs after this method has returned, when the panel may be gone, so it holds a
    // Ref instead of a bare pointer.
    Ref<LevelCompletePanel> self(this);
    ShowRewardedAd(
        [self](bool rewarded) {
            // An advert that ends without a reward leaves win and both buttons untouched, so the
            // choice stays open.
            if (rewarded) self.Call(&LevelCompletePanel::RewardedPayout);
        },
        "WinPanelRewardMultiply_");
}

void LevelCompletePanel::RewardedPayout() {
    StopNeedle();
    SetInteractable(claimBtn, false);
    // The wallet label counts from the total held to the new one (never the payout alone).
    walletBefore_ = PrefManager::GetCash();
    // The end value is worked out by hand because the cash is added only further down: with 250
    // held and a payout of 300 it is 550.
    StartCoroutine(CoinsAnimator(walletBefore_, walletBefore_ + MultiplyableCash, CashBarText));
    StartCoroutine(AnimationDelayss());
    CashAnim.Call(&GameObject::SetActive, true);
    // The multiplied amount replaces the base reward: it is all the player gets for the advert.
    PrefManager::AddCash(MultiplyableCash);
    Pin.Call(&Animator::SetEnabled, false);
}

void LevelCompletePanel::NoRewardMultiply() {
    // A second tap before the scene reloads would pay twice and skip a level.
    if (declined_) return;
    // Stays set until the next OnEnable.
    declined_ = true;
    SetInteractable(noThanksBtn, false);
    StopNeedle();
    SetInteractable(claimBtn, false);
    StartCoroutine(AnimationDelays());
    CashAnim.Call(&GameObject::SetActive, true);
    StartCoroutine(LevelCompleted(true));
    // Must come before AddCash: AnimationDelays later counts from this amount to the stored one,
    // for example from 250 to 350.
    walletBefore_ = PrefManager::GetCash();
    PrefManager::AddCash(kBaseReward);
}

// After these 0.6 s the payout is already stored, so GetCash gives the new total while
// walletBefore_ still holds the old one.
Co LevelCompletePanel::AnimationDelays() {
    co_await Wait(0.5f);
    co_await Wait(0.1f);
    StartCoroutine(CoinsAnimator(walletBefore_, PrefManager::GetCash(), CashBarText));
}

// The same steps as AnimationDelays, started by the rewarded payout.
Co LevelCompletePanel::AnimationDelayss() {
    co_await Wait(0.5f);
    co_await Wait(0.1f);
    StartCoroutine(CoinsAnimator(walletBefore_, PrefManager::GetCash(), CashBarText));
}

Co LevelCompletePanel::LevelCompleted(bool showEffect) {
    if (showEffect) CashAnim.Call(&GameObject::SetActive, true);
    std::string level = std::to_string(levelNum);
    SendDesignAndCloudEvent("LevelComplete_NextBtn" + level, "Levelcomplete_nextBtn" + level);
    co_await Wait(2.0f);
    // Raised before either way out, so both the progress reward and the next scene find the new
    // level stored.
    PrefManager::IncreaseLevel();
    // A full bar opens its own panel and ends the coroutine here, without the interstitial or the
    // scene load below.
    if (WinRewardController::FillComplete) {
        WinRewardController::ActivePanel();
        co_return;
    }
    // A missing ad manager costs only the advert; the scene is loaded either way.
    if (MaxAdsManager* ads = MaxAdsManager::Insatance.Get())
        ads->ShowInterstitial("LevelComplete");
    else
        Log::Warning("LevelComplete interstitial skipped: no ad manager");
    world().LoadScene("GamePlay");
}

Co LevelCompletePanel::CoinsAnimator(int startValue, int endValue, Ref<Text> text) {
    int value = startValue;
    float elapsed = 0;
    // The count depends on the frame rate, not on endValue: at 60 frames a second it makes about
    // 90 steps, so from 250 it reaches about 340. The line after the loop then sets the exact
    // total. The label is fetched again at each step because it may go away between frames.
    do {
        ++value;
        if (Text* t = text.Get()) t->text = std::to_string(value);
        elapsed += time().deltaTime;
        co_await EndOfFrame();
    } while (elapsed < kCounterSeconds);
    if (Text* t = text.Get()) t->text = std::to_string(endValue);
}

void LevelCompletePanel::LoadGarage() {
    Neddle.Call(&Animator::SetEnabled, false);
    Neddle1.Call(&Animator::SetEnabled, false);
    coinsAnimations1.Call(&GameObject::SetActive, true);
    if (GameObject* o = claimBtn.Get())
        if (Animator* a = o->GetComponent<Animator>()) a->SetEnabled(false);
    SetInteractable(claimBtn, false);
    SetInteractable(noThanksBtn, false);
    int cash = PrefManager::GetCash();
    // IsMultiplay is true once StopNeedle has run. With 250 held and no choice made, the target is
    // 250 + 100 = 350.
    tempCoins = cash + (IsMultiplay ? MultiplyableCash : levelRewardCoins);
    StartCoroutine(CoinsAnimator(cash, tempCoins, CashBarText));
}

} // namespace br
