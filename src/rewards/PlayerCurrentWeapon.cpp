/*
 * Switches the models in knifes on and off so that the hand shows the weapon in use. The held
 * number is read afresh from the stored currentknife, while the store's event passes its number
 * straight to HandleWeaponUnlocked. At and Held turn numbers into models: outside the list the
 * first gives null and the second knife 0.
 */
#include "rewards/PlayerCurrentWeapon.h"

#include "core/GameManager.h"
#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/store/PlayerPrefs.h"
#include "rewards/WeaponStore.h"

namespace br {

void PlayerCurrentWeapon::Register(TypeBuilder<PlayerCurrentWeapon>& t) {
    t.Field("knifes", &PlayerCurrentWeapon::knifes);
    t.Field("lastUnlockedIndex", &PlayerCurrentWeapon::lastUnlockedIndex);
    t.Method("HandleWeaponUnlocked", &PlayerCurrentWeapon::HandleWeaponUnlocked);
    t.Method("ActivateLastUnlockedWeapon", &PlayerCurrentWeapon::ActivateLastUnlockedWeapon);
    t.Method("DeActiveCurrentKnife", &PlayerCurrentWeapon::DeActiveCurrentKnife);
}

int PlayerCurrentWeapon::BonusWeaponModel(int levelIndex) {
    switch (levelIndex) {
    case 2:
    case 11:
        return 9;
    case 5:
    case 14:
        return 10;
    case 8:
    case 17:
        return 11;
    default:
        return -1;
    }
}

void PlayerCurrentWeapon::OnEnable() {
    Ref<PlayerCurrentWeapon> self(this);
    // The event is static and can outlive this component, so the listener holds a Ref, and its
    // handle is kept for OnDisable.
    listener_ = WeaponStore::OnWeaponUnlocked.Add(
        [self](int k) { self.Call(&PlayerCurrentWeapon::HandleWeaponUnlocked, k); });
    ActivateLastUnlockedWeapon();
}

void PlayerCurrentWeapon::OnDisable() {
    WeaponStore::OnWeaponUnlocked.Remove(listener_);
}

GameObject* PlayerCurrentWeapon::At(int k) const {
    // The sign is tested before the cast, since -1 would become a huge index; BonusWeaponModel's
    // -1 therefore gives null.
    return k >= 0 && static_cast<size_t>(k) < knifes.size() ? knifes[static_cast<size_t>(k)].Get() : nullptr;
}

GameObject* PlayerCurrentWeapon::Held(int k) const {
    if (k >= 0 && static_cast<size_t>(k) < knifes.size()) return At(k);
    return At(0);
}

void PlayerCurrentWeapon::HandleWeaponUnlocked(int k) {
    // All models go off first, so a number without a model leaves the hand empty.
    for (const Ref<GameObject>& m : knifes)
        m.Call(&GameObject::SetActive, false);
    if (GameObject* m = At(k)) m->SetActive(true);
}

void PlayerCurrentWeapon::ActivateLastUnlockedWeapon() {
    lastUnlockedIndex = PlayerPrefs::GetInt("currentknife", 0);
    GameManager* gm = GameManager::Instance.Get();
    // Stays -1 without a game manager, without the bomb or on a level outside the table. On level
    // 5 with the bomb taken it is 10.
    int bomb = gm && gm->isbomnlevel ? BonusWeaponModel(PrefManager::GetLevel()) : -1;
    GameObject* held = Held(lastUnlockedIndex);
    GameObject* bombModel = At(bomb);
    if (!bombModel) {
        if (held) held->SetActive(true);
        return;
    }
    bombModel->SetActive(true);
    if (held) held->SetActive(false);
}

void PlayerCurrentWeapon::DeActiveCurrentKnife() {
    lastUnlockedIndex = PlayerPrefs::GetInt("currentknife", 0);
    if (GameObject* held = Held(lastUnlockedIndex)) held->SetActive(false);
}

} // namespace br
