/*
 * Unlocks, selects and remembers knives by number. Start reads the knifeStatus keys into
 * lockedIndices and unlockedItems; both unlock buttons end in UnlockRandomItem, which draws from
 * the locked list and hands the number to UnlockItem. UnlockItem and SelectItem write
 * "currentknife", flush, and only then fire OnWeaponUnlocked, so a listener finds the new choice
 * already stored. Start has to come before a draw, because it rebuilds both lists.
 */
#include "rewards/WeaponStore.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/NamedSound.h"
#include "core/PrefManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/SpriteCodec.h"
#include "rewards/RewardedAdvert.h"
#include "ui/ToastManager.h"

namespace br {

// The texts are the names that scene data and bindings use, so a spelling such as
// UnloclCustomAllItems has to survive a rename of the member.
void WeaponStore::Register(TypeBuilder<WeaponStore>& t) {
    t.Field("weaponItems", &WeaponStore::weaponItems);
    t.Field("weaponSprites", &WeaponStore::weaponSprites);
    t.Field("outline", &WeaponStore::outline);
    t.Field("unlockButtonRewarded", &WeaponStore::unlockButtonRewarded);
    t.Field("unlockButtonCoins", &WeaponStore::unlockButtonCoins);
    t.Field("unlockedImage", &WeaponStore::unlockedImage);
    t.Field("item_img", &WeaponStore::item_img);
    t.Field("unlockedIndex", &WeaponStore::unlockedIndex);
    t.Field("lockedIndices", &WeaponStore::lockedIndices);
    t.Field("UnlockAmount", &WeaponStore::UnlockAmount);
    t.Field("cashBarText", &WeaponStore::cashBarText);
    t.Field("parti1", &WeaponStore::parti1);
    t.Field("parti2", &WeaponStore::parti2);
    t.Field("totalCash", &WeaponStore::totalCash);
    t.Field("unlockedItems", &WeaponStore::unlockedItems);
    t.Method("UnlockItem", &WeaponStore::UnlockItem);
    t.Method("SelectItem", &WeaponStore::SelectItem);
    t.Method("SetOutline", &WeaponStore::SetOutline);
    t.Method("UnloclCustomAllItems", &WeaponStore::UnloclCustomAllItems);
    t.Method("playConfetti", &WeaponStore::playConfetti);
    t.Method("SetCash", &WeaponStore::SetCash);
    t.Method("UnlockRandomItem", &WeaponStore::UnlockRandomItem);
    t.Method("UnlockKnifeOnCash", &WeaponStore::UnlockKnifeOnCash);
    t.Method("UnlockKnifeOnRewarded", &WeaponStore::UnlockKnifeOnRewarded);
}

void WeaponStore::Start() {
    // Knife 0 is written as owned before the scan, so a new player starts with one knife and the
    // draw cannot return it.
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", 0), 1);
    lockedIndices.clear();
    unlockedItems.clear();
    for (int k = 0; k < static_cast<int>(weaponItems.size()); ++k) {
        // Every number goes in first and the owned ones come out in UnloclCustomAllItems: with
        // four knives and 0 and 2 owned, {0, 1, 2, 3} becomes {1, 3}.
        lockedIndices.push_back(k);
        if (PlayerPrefs::GetInt(IndexedKey("knifeStatus", k), 0) == 1) unlockedItems.push_back(k);
    }
    UnloclCustomAllItems();
    if (lockedIndices.empty()) {
        DisableUnlockButtons();
        Log::Info("All items are already unlocked!");
    }
    // The click handlers hold a Ref instead of a bare pointer, so a click after the store is gone
    // calls nothing.
    Ref<WeaponStore> self(this);
    if (Button* b = unlockButtonRewarded.Get())
        b->onClick.AddListener([self] { self.Call(&WeaponStore::UnlockKnifeOnRewarded); });
    if (Button* b = unlockButtonCoins.Get())
        b->onClick.AddListener([self] { self.Call(&WeaponStore::UnlockKnifeOnCash); });
}

void WeaponStore::OnEnable() {
    totalCash = PrefManager::GetCash();
    if (Text* t = cashBarText.Get()) t->text = std::to_string(totalCash);
}

// Gives null for a number outside the grid as well as for an empty slot, so callers test one
// pointer.
GameObject* WeaponStore::Item(int index) const {
    return index >= 0 && static_cast<size_t>(index) < weaponItems.size()
               ? weaponItems[static_cast<size_t>(index)].Get()
               : nullptr;
}

// Leaves lockedIndices and unlockedItems alone; UnlockRandomItem and UnloclCustomAllItems keep
// those in step around this call.
void WeaponStore::UnlockItem(int index) {
    if (GameObject* item = Item(index)) {
        // The owned look goes on the knife being unlocked, so every owned item shows it.
        if (Transform* t = item->transform().Find("Unlocked")) t->gameObject().SetActive(true);
        if (Transform* t = item->transform().Find("Locked")) t->gameObject().SetActive(false);
        if (Button* b = item->GetComponent<Button>()) b->SetEnabled(true);
    }
    SetOutline(index);
    if (Image* img = item_img.Get(); img && index >= 0 && static_cast<size_t>(index) < weaponSprites.size())
        img->sprite = weaponSprites[static_cast<size_t>(index)];
    // Silent when the knife is already the current one: with unlockedIndex 0, passing 0 makes no
    // sound and passing 3 does. This has to be tested before unlockedIndex is overwritten below.
    if (index != unlockedIndex && unlockedIndex >= 0 &&
        static_cast<size_t>(unlockedIndex) < weaponItems.size())
        PlayNamedSound("unlocked");
    unlockedIndex = index;
    PlayerPrefs::SetInt("currentknife", index);
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", index), 1);
    PlayerPrefs::Save();
    OnWeaponUnlocked.Invoke(index);
}

// Leaves the outline where it is; SetOutline is bindable on its own for that.
void WeaponStore::SelectItem(int index) {
    if (Image* img = item_img.Get(); img && index >= 0 && static_cast<size_t>(index) < weaponSprites.size())
        img->sprite = weaponSprites[static_cast<size_t>(index)];
    unlockedIndex = index;
    PlayerPrefs::SetInt("currentknife", index);
    PlayerPrefs::Save();
    OnWeaponUnlocked.Invoke(index);
}

void WeaponStore::SetOutline(int val) {
    // A number that matches no outline hides them all.
    for (size_t i = 0; i < outline.size(); ++i)
        outline[i].Call(&GameObject::SetActive, static_cast<int>(i) == val);
}

void WeaponStore::UnloclCustomAllItems() {
    // Runs over a copy because UnlockItem notifies listeners at once, and one that changed
    // unlockedItems would break the loop.
    for (int k : std::vector<int>(unlockedItems))
        UnlockItem(k);
    for (int k : unlockedItems)
        std::erase(lockedIndices, k);
}

void WeaponStore::playConfetti() {
    parti1.Call(&ConfettiBurst::Play);
    parti2.Call(&ConfettiBurst::Play);
}

void WeaponStore::SetCash() {
    if (Text* t = cashBarText.Get()) t->text = std::to_string(PrefManager::GetCash());
}

// Only makes the buttons unclickable; they stay visible, and nothing in this class turns them on
// again.
void WeaponStore::DisableUnlockButtons() {
    if (Button* b = unlockButtonRewarded.Get()) b->interactable = false;
    if (Button* b = unlockButtonCoins.Get()) b->interactable = false;
}

void WeaponStore::UnlockRandomItem() {
    int n = static_cast<int>(lockedIndices.size());
    if (n < 1) {
        Log::Info("All items are already unlocked!");
        return;
    }
    // The draw is a position in lockedIndices, not a knife number: with {2, 5, 7} left, position 1
    // gives knife 5 and leaves {2, 7}.
    int p = Random::Range(0, n);
    int k = lockedIndices[static_cast<size_t>(p)];
    // Removed before UnlockItem runs, so listeners already see the shorter locked list.
    lockedIndices.erase(lockedIndices.begin() + p);
    UnlockItem(k);
    unlockedItems.push_back(k);
    if (lockedIndices.empty()) {
        DisableUnlockButtons();
        Log::Info("All items are now unlocked!");
    }
}

void WeaponStore::UnlockKnifeOnCash() {
    // Tested before the empty-list check, so a player short of cash gets the toast even with no
    // knife left. At a price of 500, cash of 500 passes and ends at 0.
    if (PrefManager::GetCash() < UnlockAmount) {
        ToastManager::instance.Call(&ToastManager::ShowToast, std::string("Not Enough Cash"));
        return;
    }
    // Nothing left to unlock must not cost anything (the button is off then, but scene wiring may call).
    if (lockedIndices.empty()) {
        Log::Info("All items are already unlocked!");
        return;
    }
    UnlockRandomItem();
    Invoke("playConfetti", 0.2f);
    PrefManager::SetCash(PrefManager::GetCash() - UnlockAmount);
    // The play scene's cash bar shows the wallet too: it follows the purchase at once.
    GameManager::Instance.Call(&GameManager::UpdateCashBarText);
    // Reads the wallet again when it runs, so the store's own label shows the amount after the
    // deduction, half a second behind the play scene's bar.
    Invoke("SetCash", 0.5f);
}

void WeaponStore::UnlockKnifeOnRewarded() {
    if (!RewardedAdReady()) {
        ToastAdNotAvailable();
        return;
    }
    // The callback runs in a later frame, when the store may have been destroyed with its scene;
    // the Ref then gives null and the reward step is left out.
    Ref<WeaponStore> self(this);
    ShowRewardedAd(
        [self](bool rewarded) {
            WeaponStore* store = self.Get();
            if (!store) return;
            if (rewarded) store->UnlockRandomItem();
            store->Invoke("playConfetti", 0.5f);
        },
        "UnlockKnifeWeaponStore");
}

} // namespace br
