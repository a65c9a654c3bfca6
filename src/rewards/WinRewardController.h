#pragma once
#include "platform/engine/Component.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/CheckForLockedObjects.h"

namespace br {

template <class T> class TypeBuilder;

// The progress reward on the level-complete panel: every opening adds a quarter to a bar that
// fills with the picture of the next reward knife; a full bar sends the payout to the reward
// panel, where the knife is claimed for a rewarded advert or declined. Both empty the bar and
// reload the play scene. Progress, offer marks and ownership are all in the store.
class WinRewardController : public Component {
public:
    // The filling picture of the reward knife (fill 0..1).
    Ref<Image> FillerIamge;
    // The dark picture of the same knife behind the fill.
    Ref<Image> BlackFillfer;
    // The reward knife on the reward panel, at its picture's native size.
    Ref<Image> MainImage;
    // Held for the panel; nothing reads it.
    Ref<Text> PanelStatement;
    // The fill in percent.
    Ref<Text> PercentageText;
    // The reward-knife panel.
    Ref<GameObject> RewardPanel;
    // The reward knives and their offer rules.
    CheckForLockedObjects BallReward;
    // The bar is full on this win; read by the payout 2 s after its decline.
    static inline bool FillComplete = false;
    // The reward knife on offer (0: none left).
    int currentitem = 0;
    // The instance last enabled.
    static inline Ref<WinRewardController> Inst;
    // A highlight shown with a full bar.
    Ref<GameObject> effect;
    // The bar group.
    Ref<GameObject> LevelRewardItems;
    // The message shown when no reward knife is left.
    Ref<GameObject> AllItemsUnlocked;
    // A loading cover shown while the play scene reloads.
    Ref<GameObject> DummyLoading;
    // The reward panel's decline button.
    Ref<GameObject> noThanksBtn;

    // Its data fields and bindable methods, by name.
    static void Register(TypeBuilder<WinRewardController>& t);
    // Each opening of the level-complete panel: a quarter more fill and the knife on offer.
    void OnEnable() override;
    // After the first opening: shows the highlight.
    void Start() override;

    // Opens the reward panel of the instance last enabled; nothing without one.
    static void ActivePanel();
    // The reward panel's advert button: the knife becomes owned and held with the reward.
    void Claim();
    // The reward panel's decline: marks the knife offered, empties the bar, loads the next level.
    void NotCalaimed();
    // Hides the decline button 1 s later.
    void HideThanksBtn();
    // Hides the reward panel's decline button (HideThanksBtn's delayed call).
    void SelfDisable();
    // Another tenth of fill, shown at once (may complete the bar).
    void DoubleFillImage();
    // Clears every offer mark, starting the cycle of reward knives over.
    void CarRewardCompleted();
    // Shows `CurrentItem` on the bar, filling (bounce-animated, after 0.21 s) to a tenth of
    // `FillImageLastValue`, and on the reward panel.
    void SetItems(const SpritePtr& CurrentItem, float FillImageLastValue);

private:
    SpritePtr RewardPicture(int k) const;

    Tween fillTween_;
};

} // namespace br
