/*
 * Moves the reward bar on at each opening of the panel and settles the offer once it is full.
 * OnEnable adds the win's share, asks BallReward for the knife and passes picture and fill to
 * SetItems, which starts the animation and sets FillComplete. The static Inst lets ActivePanel
 * reach the instance last enabled. Claim, once rewarded, and the decline both go through
 * NotCalaimed, which empties the bar, marks the knife as offered and reloads the play scene.
 */
#include "rewards/WinRewardController.h"

#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/Tweens.h"
#include "platform/store/PlayerPrefs.h"
#include "rewards/CheckForLockedObjectsCodec.h"
#include "rewards/RewardedAdvert.h"

namespace br {

namespace {
// Both are on a scale of 0 to 10, not 0 to 100: four wins give 2.5, 5, 7.5 and 10, and the last
// fills the bar.
constexpr float kFillPerWin = 2.5f;
constexpr float kFull = 10.0f;
} // namespace

// FillComplete and Inst belong to the class, not to an instance, hence Static instead of Field.
// The odd spellings are part of the names that bindings use.
void WinRewardController::Register(TypeBuilder<WinRewardController>& t) {
    t.Field("FillerIamge", &WinRewardController::FillerIamge);
    t.Field("BlackFillfer", &WinRewardController::BlackFillfer);
    t.Field("MainImage", &WinRewardController::MainImage);
    t.Field("PanelStatement", &WinRewardController::PanelStatement);
    t.Field("PercentageText", &WinRewardController::PercentageText);
    t.Field("RewardPanel", &WinRewardController::RewardPanel);
    t.Field("BallReward", &WinRewardController::BallReward);
    t.Static("FillComplete", &WinRewardController::FillComplete);
    t.Field("currentitem", &WinRewardController::currentitem);
    t.Static("Inst", &WinRewardController::Inst);
    t.Field("effect", &WinRewardController::effect);
    t.Field("LevelRewardItems", &WinRewardController::LevelRewardItems);
    t.Field("AllItemsUnlocked", &WinRewardController::AllItemsUnlocked);
    t.Field("DummyLoading", &WinRewardController::DummyLoading);
    t.Field("noThanksBtn", &WinRewardController::noThanksBtn);
    t.Method("Claim", &WinRewardController::Claim);
    t.Method("NotCalaimed", &WinRewardController::NotCalaimed);
    t.Method("HideThanksBtn", &WinRewardController::HideThanksBtn);
    t.Method("SelfDisable", &WinRewardController::SelfDisable);
    t.Method("DoubleFillImage", &WinRewardController::DoubleFillImage);
    t.Method("CarRewardCompleted", &WinRewardController::CarRewardCompleted);
}

// A number outside the list gives an empty picture instead of reading past its end.
SpritePtr WinRewardController::RewardPicture(int k) const {
    const auto& items = BallReward.RewardItems;
    return k >= 0 && static_cast<size_t>(k) < items.size() ? items[static_cast<size_t>(k)] : nullptr;
}

void WinRewardController::OnEnable() {
    FillComplete = false;
    Inst = this;
    if (Image* dark = BlackFillfer.Get()) dark->gameObject().SetActive(true);
    BallReward.SetFillPerCent(BallReward.FillPerCent() + kFillPerWin);
    // Every locked knife may have been declined once the last one was bought in the store: the
    // cycle starts over rather than offer nothing while knives are still locked.
    if (BallReward.UseableSprite() == 0 && BallReward.AnyRewardLocked()) CarRewardCompleted();
    // Asked again because clearing the marks above may have put a knife back on offer. 0 means
    // none, and the bar then gives way to the all-unlocked message.
    int item = BallReward.UseableSprite();
    currentitem = item;
    SetItems(RewardPicture(item), BallReward.FillPerCent());
    if (item == 0) {
        LevelRewardItems.Call(&GameObject::SetActive, false);
        AllItemsUnlocked.Call(&GameObject::SetActive, true);
    }
}

// Runs after the first enable, so the highlight shows on that opening whatever the fill.
void WinRewardController::Start() {
    effect.Call(&GameObject::SetActive, true);
}

// Restarts the animation from an empty bar each time, while FillComplete and the highlight take
// the final value at once. Code that reads FillComplete need not wait for the tween.
void WinRewardController::SetItems(const SpritePtr& CurrentItem, float FillImageLastValue) {
    if (Image* fill = FillerIamge.Get()) {
        fill->SetFillAmount(0);
        fill->sprite = CurrentItem;
        // The update step captures Refs to the label and picture, not this object, and skips the
        // text once either is gone.
        Ref<Text> percent = PercentageText;
        Ref<Image> image(fill);
        // A second showing (the extra fill) takes over from the first animation.
        fillTween_.Kill();
        fillTween_ = TweenFillAmount(*fill, FillImageLastValue / kFull, 1.0f);
        fillTween_.SetDelay(0.21f).SetEase(Ease::InBounce).OnUpdate([percent, image] {
            Text* label = percent.Get();
            Image* img = image.Get();
            if (label && img)
                label->text = std::to_string(static_cast<int>(std::floor(img->fillAmount() * 100.0f))) + "%";
        });
    }
    if (Image* dark = BlackFillfer.Get()) dark->sprite = CurrentItem;
    // At least full, not exactly full, because the extra tenths can overshoot: 8.5 plus a win's
    // 2.5 is 11.
    FillComplete = FillImageLastValue >= kFull;
    effect.Call(&GameObject::SetActive, FillComplete);
    if (Image* main = MainImage.Get()) {
        main->sprite = CurrentItem;
        main->SetNativeSize();
    }
}

void WinRewardController::DoubleFillImage() {
    // Adds 1 on the scale of 10, so a fill of 2.5 becomes 3.5 and the bar runs from empty to 0.35.
    BallReward.SetFillPerCent(BallReward.FillPerCent() + 1);
    SetItems(RewardPicture(BallReward.UseableSprite()), BallReward.FillPerCent());
}

void WinRewardController::ActivePanel() {
    WinRewardController* w = Inst.Get();
    if (!w) return;
    w->RewardPanel.Call(&GameObject::SetActive, true);
    w->effect.Call(&GameObject::SetActive, false);
}

void WinRewardController::Claim() {
    if (!RewardedAdReady()) {
        ToastAdNotAvailable();
        return;
    }
    Ref<WinRewardController> self(this);
    ShowRewardedAd(
        [self](bool rewarded) {
            WinRewardController* w = self.Get();
            // Without the reward nothing changes: the bar and the offer marks stay, and the knife
            // can still be claimed or declined.
            if (!w || !rewarded) return;
            FillComplete = false;
            int knife = w->currentitem;
            w->BallReward.ItemUnLocked(knife);
            // Shares the decline's ending, so a claimed knife also counts as offered and the next
            // bar starts at zero.
            w->NotCalaimed();
            // Owned (1) is written last: the store counts only 1 as owned.
            PlayerPrefs::SetInt("currentknife", knife);
            PlayerPrefs::SetInt(IndexedKey("knifeStatus", knife), 1);
            PlayerPrefs::Save();
        },
        "UnlockKnifeLevelRewardPanel");
}

// The cover goes up first, and the emptied bar and the offer mark are set before the scene load is
// requested.
void WinRewardController::NotCalaimed() {
    DummyLoading.Call(&GameObject::SetActive, true);
    FillComplete = false;
    BallReward.SetFillPerCent(0);
    BallReward.ItemClaimedOrSkip(currentitem);
    world().LoadScene("GamePlay");
}

void WinRewardController::HideThanksBtn() {
    // The text matches the name under which Register lists SelfDisable.
    Invoke("SelfDisable", 1.0f);
}

void WinRewardController::SelfDisable() {
    noThanksBtn.Call(&GameObject::SetActive, false);
}

void WinRewardController::CarRewardCompleted() {
    // Starts at 1 because 0 stands for no knife on offer.
    for (int k = 1; k < static_cast<int>(BallReward.RewardItems.size()); ++k)
        BallReward.AllowAllItemToClaimedOrSkip(k);
}

} // namespace br
