/*
 * Runs the bonus weapon roulette, in which a highlight travels over weaponButtons and stops on
 * one. A press reaches StartRoulette directly while the static val is 0, and through a rewarded
 * advert afterwards. StartRoulette sets isbomnlevel and starts SelectRandomWeapon, which at its
 * end has PlayerCurrentWeapon update the hand and closes the panel 2.5 s later.
 */
#include "rewards/RandomWeaponSelector.h"

#include "core/GameManager.h"
#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "rewards/RewardedAdvert.h"
#include "ui/UIManager.h"

namespace br {

void RandomWeaponSelector::Register(TypeBuilder<RandomWeaponSelector>& t) {
    t.Static("Instance", &RandomWeaponSelector::Instance);
    t.Field("weaponButtons", &RandomWeaponSelector::weaponButtons);
    t.Field("claimBtn", &RandomWeaponSelector::claimBtn);
    t.Field("nothanksBtn", &RandomWeaponSelector::nothanksBtn);
    t.Field("selectionDuration", &RandomWeaponSelector::selectionDuration);
    t.Field("cycleInterval", &RandomWeaponSelector::cycleInterval);
    t.Field("AdText", &RandomWeaponSelector::AdText);
    t.Field("currentIndex", &RandomWeaponSelector::currentIndex);
    t.Static("val", &RandomWeaponSelector::val);
    t.Field("curren_weapon", &RandomWeaponSelector::curren_weapon);
    t.Method("OnRandomSelectButtonPressed", &RandomWeaponSelector::OnRandomSelectButtonPressed);
    t.Method("Nothanks", &RandomWeaponSelector::Nothanks);
    t.Method("DisablePanel", &RandomWeaponSelector::DisablePanel);
    t.Method("ActiveAdsLebel", &RandomWeaponSelector::ActiveAdsLebel);
}

void RandomWeaponSelector::Start() {
    ClaimNewest(Instance, this);
    // The player rig is a template of its own, so the scene need not wire the switcher by hand.
    if (!curren_weapon) curren_weapon = world().FindObjectOfType<PlayerCurrentWeapon>();
}

void RandomWeaponSelector::OnEnable() {
    ActiveAdsLebel();
}

void RandomWeaponSelector::ActiveAdsLebel() {
    // The label follows val: hidden while the next spin is free, shown once val is no longer 0.
    AdText.Call(&GameObject::SetActive, val != 0);
}

int RandomWeaponSelector::LevelNum() const {
    GameManager* gm = GameManager::Instance.Get();
    return gm ? gm->levelNum : PrefManager::GetLevel();
}

void RandomWeaponSelector::StartRoulette() {
    selectionRun = StartCoroutine(SelectRandomWeapon());
    if (Button* b = claimBtn.Get()) b->interactable = false;
    if (Button* b = nothanksBtn.Get()) b->interactable = false;
    // Has to be set before the run ends, because ActivateLastUnlockedWeapon reads it to choose the
    // bomb over the held knife.
    if (GameManager* gm = GameManager::Instance.Get()) gm->isbomnlevel = true;
}

void RandomWeaponSelector::OnRandomSelectButtonPressed() {
    if (val == 0) {
        // Uses up the free spin, so the next press takes the advert branch.
        val = 1;
        if (selectionRun) StopCoroutine(selectionRun);
        StartRoulette();
    } else if (RewardedAdReady()) {
        Ref<RandomWeaponSelector> self(this);
        // A paid spin does not stop one that is running.
        ShowRewardedAd(
            [self](bool rewarded) {
                if (rewarded) self.Call(&RandomWeaponSelector::StartRoulette);
            },
            "Bonus_Bomb_Get_Random");
    }
    // Sent for each press, even when no advert was ready and no spin began.
    std::string name = "S_power_GetIt_clicked_" + std::to_string(LevelNum());
    SendDesignAndCloudEvent(name, name);
}

void RandomWeaponSelector::SetHighlight(size_t i, bool on) const {
    Button* b = weaponButtons[i].Get();
    // Child 0 carries the highlight and child 1 the mark of the chosen button; a button without
    // the child is passed over.
    if (!b || b->transform().childCount() < 1) return;
    if (Image* img = b->transform().GetChild(0)->gameObject().GetComponent<Image>()) img->SetEnabled(on);
}

Co RandomWeaponSelector::SelectRandomWeapon() {
    const size_t count = weaponButtons.size();
    float elapsed = 0;
    // Time is counted in passes of cycleInterval, which must be above 0 for the loop to end. With
    // a duration of 1, an interval of 0.25 and three buttons, four passes take index 0 to 4 % 3 =
    // 1. Testing count first keeps that modulo from dividing by zero.
    while (count > 0 && elapsed < selectionDuration) {
        for (size_t i = 0; i < count; ++i) {
            // currentIndex is read afresh: the level manager may preset it during a run.
            bool here = static_cast<int>(i) == currentIndex;
            SetHighlight(i, here);
            // Only the button at currentIndex waits, so a pass lasts one interval however many
            // buttons there are.
            if (here) co_await Wait(cycleInterval);
        }
        currentIndex = (currentIndex + 1) % static_cast<int>(count);
        elapsed += cycleInterval;
    }
    // currentIndex has moved on once more since the last pass, so the highlights are set again for
    // the final choice.
    for (size_t j = 0; j < count; ++j) {
        bool chosen = static_cast<int>(j) == currentIndex;
        SetHighlight(j, chosen);
        Button* b = weaponButtons[j].Get();
        if (b && b->transform().childCount() > 1) b->transform().GetChild(1)->gameObject().SetActive(chosen);
    }
    // currentIndex is not passed on: the model shown follows from the level, through
    // BonusWeaponModel.
    curren_weapon.Call(&PlayerCurrentWeapon::ActivateLastUnlockedWeapon);
    // The call goes by name, so this string must keep in step with the one in Register.
    Invoke("DisablePanel", 2.5f);
    // Cleared so that a later press does not try to stop a finished run.
    selectionRun = CoroutineHandle();
}

void RandomWeaponSelector::DisablePanel() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->Bonus_Weapon_Panel.Call(&GameObject::SetActive, false);
}

void RandomWeaponSelector::Nothanks() {
    DisablePanel();
    // Must be false before the call below, which then picks the held knife.
    if (GameManager* gm = GameManager::Instance.Get()) gm->isbomnlevel = false;
    curren_weapon.Call(&PlayerCurrentWeapon::ActivateLastUnlockedWeapon);
    // A refusal uses up the free spin too.
    val = 1;
    std::string name = "S_power_NoThanks_clicked_" + std::to_string(LevelNum());
    SendDesignAndCloudEvent(name, name);
}

} // namespace br
