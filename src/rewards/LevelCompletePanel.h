#pragma once
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

// The level-complete panel: a base reward of 100 cash, a swinging needle whose reading picks a
// multiplier of 5, 3 or 2 for a rewarded advert, and the decline that takes the base reward and,
// 2 s later, moves on to the next level (or to the progress reward when its bar is full). Cash
// counts up on screen one unit per frame.
class LevelCompletePanel : public Component {
public:
    // Panel labels nothing writes.
    Ref<Text> positionText, coinsText, knocksText;
    // "+" and the base reward.
    Ref<Text> totalCoinsText;
    // The stored cash when the panel starts; the payout counters write into it.
    Ref<Text> CashBarText;
    Ref<Text> positionGoldText, coinsGoldText, knocksGoldText;
    // The claim (watch an advert) button.
    Ref<GameObject> claimBtn;
    // The decline button.
    Ref<GameObject> noThanksBtn;
    // Held for the panel; nothing reads it.
    Ref<GameObject> coinsAnimations;
    // The coin effect LoadGarage shows.
    Ref<GameObject> coinsAnimations1;
    // A choice has been made (either path).
    bool IsMultiplay = false;
    // Held for the panel; nothing reads them.
    int posMultiply = 0, coinMultiply = 0, knocksMultiply = 0;
    // 0 until the panel has started, then 100.
    int levelRewardCoins = 0;
    // Target of LoadGarage's counter.
    int tempCoins = 0;
    // Drive the needle's swing; disabled when a choice is made.
    Ref<Animator> Neddle, Neddle1;
    // The needle whose local rotation is read.
    Ref<GameObject> NeddleTransforms;
    // Shows the multiplied amount live.
    Ref<Text> RewardCoins;
    // The last needle reading: the z of its local rotation quaternion.
    float zAngle = 0;
    // Shown when a choice is made.
    Ref<GameObject> CashAnim;
    // levelRewardCoins times the needle's multiplier.
    int MultiplyableCash = 0;
    // The needle is read every frame while true: from enable until a choice is made.
    bool win = false;
    // The stored level when the panel opened, before it is raised.
    int levelNum = 0;
    // Held for the panel; nothing reads it.
    int rewardevalue = 0;
    // The play scene's cash bar, moved onto the panel when it opens.
    Ref<GameObject> cashBar;
    // The needle pin's pulse; stopped by the rewarded payout.
    Ref<Animator> Pin;

    // Its data fields and bindable methods, by name.
    static void Register(TypeBuilder<LevelCompletePanel>& t);
    // Each opening: reads the level, makes the needle live, takes the cash bar, offers the rating.
    void OnEnable() override;
    // After the first opening: the base reward, shown 0.2 s later.
    void Start() override;
    // Reads the needle while it is live, after the animation step, so the amount on screen is the
    // one for the needle drawn with it, and a tap (handled in the next frame before its animation
    // step) pays exactly what the player saw.
    void LateUpdate() override;

    // The claim button: the multiplied amount for a rewarded advert (paid in a later frame).
    void Reward3x();
    // The decline button: adds 100 and moves on 2 s later. A second press does nothing.
    void NoRewardMultiply();
    // Freezes the needle, locks both buttons and counts the cash bar up to the cash after the
    // payout; stores nothing and loads nothing.
    void LoadGarage();

    // The multiplier of a needle reading: 5 inside (-0.2, 0.17), else 3 inside (-0.59, 0.58),
    // else 2; bounds are strict and compared in double precision.
    static int NeedleMultiplier(float z);

private:
    void RewardedPayout();
    void StopNeedle();
    Co StartSequence();
    Co AnimationDelays();
    Co AnimationDelayss();
    Co LevelCompleted(bool showEffect);
    // Counts `text` up by 1 a frame from startValue; after 1.5 s of frame time it shows endValue.
    Co CoinsAnimator(int startValue, int endValue, Ref<Text> text);

    bool declined_ = false;
    int walletBefore_ = 0; // the stored cash just before the payout chosen last
};

} // namespace br
