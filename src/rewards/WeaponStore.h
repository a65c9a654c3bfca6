#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "rewards/ConfettiBurst.h"

namespace br {

template <class T> class TypeBuilder;

// The knife store panel: a grid with one item per knife, a large preview, and two buttons that
// unlock a knife drawn at random from the locked ones, for cash or for a rewarded advert. Owned
// knives can be selected; the selected knife is the held knife ("currentknife"). Ownership is
// rebuilt from the store each time a store object starts (every scene load).
class WeaponStore : public Component {
public:
    // Every unlock and selection, with the knife number; listeners run at once, in the order
    // added. Process-wide, like the held-knife switchers that listen.
    static inline Signal<int> OnWeaponUnlocked;

    // One item per knife, by knife number: a button (disabled in data while locked) and the
    // children "Locked" and "Unlocked".
    std::vector<Ref<GameObject>> weaponItems;
    // The knife pictures for the preview, by knife number.
    std::vector<SpritePtr> weaponSprites;
    // The selection outline of each item.
    std::vector<Ref<GameObject>> outline;
    // Unlocks a random knife for a rewarded advert; off once none is left.
    Ref<Button> unlockButtonRewarded;
    // Unlocks a random knife for UnlockAmount cash; off once none is left.
    Ref<Button> unlockButtonCoins;
    // Held for the panel; nothing reads it.
    Ref<GameObject> unlockedImage;
    // The large preview of the current knife.
    Ref<Image> item_img;
    // The knife last unlocked or selected here.
    int unlockedIndex = 0;
    // Still locked, ascending.
    std::vector<int> lockedIndices;
    // Price of one random unlock in cash.
    int UnlockAmount = 500;
    // The store's own cash label.
    Ref<Text> cashBarText;
    // The confetti of an unlock, fired together.
    Ref<ConfettiBurst> parti1;
    Ref<ConfettiBurst> parti2;
    // Cash shown when the store was last opened.
    int totalCash = 0;
    // Owned, ascending at start, then each new unlock appended.
    std::vector<int> unlockedItems;

    // Its data fields and bindable methods, by name.
    static void Register(TypeBuilder<WeaponStore>& t);
    // Rebuilds ownership from the store and re-applies the owned knives (first opening only).
    void Start() override;
    // Shows the stored cash (every opening).
    void OnEnable() override;

    // Shows an owned knife on its item and in the preview, makes it the held knife and stores
    // it as owned (flushed), then notifies.
    void UnlockItem(int index);
    // Makes an owned knife the held knife (flushed) and notifies; ownership is not checked.
    void SelectItem(int index);
    // Shows only outline `val`.
    void SetOutline(int val);
    // Runs the unlock step again over every owned knife; unlocks nothing new.
    void UnloclCustomAllItems();
    // Fires both confetti bursts (a delayed call after an unlock).
    void playConfetti();
    // Shows the stored cash on the store's cash label.
    void SetCash();
    // Unlocks a knife drawn uniformly from the locked ones; disables both buttons once none is left.
    void UnlockRandomItem();
    // The cash button: cash equal to the price is enough.
    void UnlockKnifeOnCash();
    // The advert button: the random unlock comes with the advert's reward, in a later frame.
    void UnlockKnifeOnRewarded();

private:
    GameObject* Item(int index) const;
    void DisableUnlockButtons();
};

} // namespace br
