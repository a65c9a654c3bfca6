/*
 * Runs one play scene from the stored progress. OnEnable may first overwrite the stored level for
 * a test; Start then reads level and cash into fields, fills the labels and uses that level to
 * pick the content, cage spot, spline and bonus slot. List picks go through ContentIndex, so lists
 * of different lengths each cycle by their own count. After that the class mostly answers calls,
 * passing them on to the sound, advert and preference code.
 */
#include "core/GameManager.h"

#include "ads/MaxAdsManager.h"
#include "core/LevelTables.h"
#include "core/NamedSound.h"
#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCodec.h"
#include "platform/services/Services.h"
#include "player/RayCaster.h"
#include "rewards/RandomWeaponSelector.h"
#include "telemetry/Firebasecall.h"
#include "ui/UIManager.h"

namespace br {

// The strings are the names that data and bindings use, so a member may be renamed but its string
// must stay. levelNum, totalCash and levelNumplus can be set from data too, but Start overwrites
// them.
void GameManager::Register(TypeBuilder<GameManager>& t) {
    t.Static("Instance", &Instance);
    t.Field("rayCaster", &GameManager::rayCaster);
    t.Field("pc", &GameManager::pc);
    t.Field("splineFollower", &GameManager::splineFollower);
    t.Field("splineComputer", &GameManager::splineComputer);
    t.Field("levelCage", &GameManager::levelCage);
    t.Field("fbsPlayer", &GameManager::fbsPlayer);
    t.Field("snowFall", &GameManager::snowFall);
    t.Field("levelPrefebs", &GameManager::levelPrefebs);
    t.Field("cagePositions", &GameManager::cagePositions);
    t.Field("nameTextureHere", &GameManager::nameTextureHere);
    t.Field("cashBarText", &GameManager::cashBarText);
    t.Field("currentLevelText", &GameManager::currentLevelText);
    t.Field("progressioncurrentLevelText", &GameManager::progressioncurrentLevelText);
    t.Field("progressionNextLevelText", &GameManager::progressionNextLevelText);
    t.Field("snowSkyBox", &GameManager::snowSkyBox);
    t.Field("levelNum", &GameManager::levelNum);
    t.Field("totalCash", &GameManager::totalCash);
    t.Field("levelNumplus", &GameManager::levelNumplus);
    t.Field("isTestLevel", &GameManager::isTestLevel);
    t.Field("levelNumber", &GameManager::levelNumber);
    t.Field("civiliannum", &GameManager::civiliannum);
    t.Field("isbomnlevel", &GameManager::isbomnlevel);
    t.Method("UpdateCashBarText", &GameManager::UpdateCashBarText);
    t.Method("DoRaycasterEneble", &GameManager::DoRaycasterEneble);
    t.Method("PlayBtnSound", &GameManager::PlayBtnSound);
    t.Method("RestartLevel", &GameManager::RestartLevel);
    t.Method("CheckbgSoundStatus", &GameManager::CheckbgSoundStatus);
    t.Method("Rewared2x", &GameManager::Rewared2x);
}

void GameManager::Awake() {
    ClaimNewest(Instance, this);
}

void GameManager::OnEnable() {
    PlayNamed("bg");
    // Must be stored before Start reads the level back. SetLevel flushes, so this replaces the
    // saved progress on disk.
    if (isTestLevel) PrefManager::SetLevel(levelNumber);
}

void GameManager::Start() {
    // Dropped by PlayNamedSound unless UserData::_isMusic is 1.
    PlayNamed("bg");
    levelNum = PrefManager::GetLevel();
    totalCash = PrefManager::GetCash();
    // Held for the scene; the labels and events use the wide form, which does not wrap round.
    levelNumplus = static_cast<int>(static_cast<unsigned>(levelNum) + 1u);
    if (Text* t = cashBarText.Get()) t->text = std::to_string(totalCash);
    // With levelNum 4 the three labels read "Level 5", "5" and "6".
    if (Text* t = currentLevelText.Get()) t->text = "Level " + LevelTables::DisplayedNumber(levelNum);
    if (Text* t = progressioncurrentLevelText.Get()) t->text = LevelTables::DisplayedNumber(levelNum);
    if (Text* t = progressionNextLevelText.Get()) t->text = LevelTables::DisplayedNumber(levelNum, 1);
    fbsPlayer.Call(&GameObject::SetActive, true);
    ActiveLevelPrefeb();
    SetCagePosition();
    // An empty list gives -1, and the follower then keeps the spline it had. With 6 splines, level
    // 7 takes entry 1 + 6 % 5 = 2.
    int path = ContentIndex(splineComputer.size());
    if (SplineFollower* f = splineFollower.Get(); f && path >= 0)
        f->SetSpline(splineComputer[static_cast<size_t>(path)].Get());
    BounusWeaponPanel(levelNum);
}

// Uses levelNum, so it gives the current level's entry only once Start has read the store.
int GameManager::ContentIndex(size_t count) const {
    return LevelTables::ContentIndex(levelNum, static_cast<int>(count));
}

void GameManager::ActiveLevelPrefeb() {
    int i = ContentIndex(levelPrefebs.size());
    if (i >= 0) levelPrefebs[static_cast<size_t>(i)].Call(&GameObject::SetActive, true);
    // Tests the stored level, not the cycled entry. With 10 contents, level 19 plays entry 1
    // again, but without the snow that level 1 has.
    if (LevelTables::IsSnowLevel(levelNum)) {
        snowFall.Call(&GameObject::SetActive, true);
        if (RenderSettings* rs = RenderSettings::Active(world()); rs && snowSkyBox) rs->SetSkybox(snowSkyBox);
    }
    // Both telemetry services get the same name; level index 0 gives "LevelStart_1".
    std::string name = "LevelStart_" + LevelTables::DisplayedNumber(levelNum);
    Services::Game().NewProgressionEvent(GAProgressionStatus::Start, name);
    Firebasecall::Instance.Call(&Firebasecall::Event, name);
}

void GameManager::SetCagePosition() {
    int i = ContentIndex(cagePositions.size());
    GameObject* cage = levelCage.Get();
    GameObject* spot = i >= 0 ? cagePositions[static_cast<size_t>(i)].Get() : nullptr;
    // With no cage, an empty list or an empty entry, the cage stays where the scene put it.
    if (!cage || !spot) return;
    cage->transform().SetPosition(spot->transform().position());
    cage->transform().SetRotation(spot->transform().rotation());
}

// Takes the stored level uncycled, so levels past the bonus table open no panel. Level 5 opens it
// and presets slot 1.
void GameManager::BounusWeaponPanel(int level) {
    int slot = LevelTables::BonusSlot(level);
    if (slot < 0) return;
    if (UIManager* ui = UIManager::Instance.Get()) ui->Bonus_Weapon_Panel.Call(&GameObject::SetActive, true);
    StartCoroutine(AssignIndexWithDelay(2.0f, slot));
}

Co GameManager::AssignIndexWithDelay(float delay, int num) {
    co_await Wait(delay);
    // Looked up after the wait, because the selector may have appeared or gone during the delay.
    if (RandomWeaponSelector* roulette = RandomWeaponSelector::Instance.Get()) roulette->currentIndex = num;
}

void GameManager::UpdateCashBarText() {
    // Reads the store, not totalCash, which still holds the amount from Start.
    // PrefManager::AddCash calls this after saving the new sum.
    if (Text* t = cashBarText.Get()) t->text = std::to_string(PrefManager::GetCash());
}

void GameManager::DoRaycasterEneble() {
    if (RayCaster* r = rayCaster.Get()) r->startRayCaster = true;
}

void GameManager::PlayNamed(const std::string& name) {
    PlayNamedSound(name);
}

void GameManager::PlayBtnSound() {
    PlayNamed("Button");
}

void GameManager::RestartLevel() {
    // The advert request returns at once; the scene loads whether or not one is shown.
    MaxAdsManager::Insatance.Call(&MaxAdsManager::ShowInterstitial, std::string("LevelFail"));
    world().LoadScene("GamePlay");
}

void GameManager::CheckbgSoundStatus() {
    PauseNamedSound("bg");
    // With the music switch off this play is dropped while the pause above still goes through, so
    // the music stays paused.
    PlayNamedSound("bg");
}

void GameManager::Rewared2x() {
    MaxAdsManager::Insatance.Call(
        &MaxAdsManager::ShowRewardedAd, [](bool) {}, std::string("UnlockKnifeOnRewardedStore"));
}

} // namespace br
