#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/motion/SplineComputer.h"
#include "platform/motion/SplineFollower.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

class RayCaster;

// The manager of the play scene "GamePlay": starts the stored level (content, snow, cage, path,
// bonus panel, start events) and answers the scene's buttons. One per load of the scene; it
// publishes itself on creation.
class GameManager : public Component {
public:
    // The manager of the loaded play scene; empty outside it.
    static inline Ref<GameManager> Instance;

    // The tap-to-throw input; DoRaycasterEneble switches it on.
    Ref<RayCaster> rayCaster;
    // The player object (the knife thrower on the rail).
    Ref<GameObject> pc;
    // The follower that carries the player along the level's path.
    Ref<SplineFollower> splineFollower;
    // The paths, one per level content; Start gives the follower the current level's.
    std::vector<Ref<SplineComputer>> splineComputer;
    // The cage of the level, placed at the level's cage position on Start.
    Ref<GameObject> levelCage;
    // An object switched on when the level starts (an empty marker in the play scene).
    Ref<GameObject> fbsPlayer;
    // The falling snow, switched on for snow levels.
    Ref<GameObject> snowFall;
    // The level contents, one per level; Start switches on the current level's.
    std::vector<Ref<GameObject>> levelPrefebs;
    // Where the cage stands, one per level content.
    std::vector<Ref<GameObject>> cagePositions;
    // A texture the scene data may set; nothing reads it.
    TexturePtr nameTextureHere;
    // The cash bar's label: the stored cash.
    Ref<Text> cashBarText;
    // The label "Level N" (N counts from 1).
    Ref<Text> currentLevelText;
    // The progress bar's label of this level's number (from 1).
    Ref<Text> progressioncurrentLevelText;
    // The progress bar's label of the next level's number.
    Ref<Text> progressionNextLevelText;
    // The sky of snow levels.
    MaterialPtr snowSkyBox;
    // The stored level, counted from 0 (read on Start).
    int levelNum = 0;
    // The stored cash, read on Start.
    int totalCash = 0;
    // levelNum + 1: the level as the player sees it.
    int levelNumplus = 0;
    // A test level: on enabling, stores levelNumber as the level to play.
    bool isTestLevel = false;
    // The level a test level stores (from 0).
    int levelNumber = 0;
    // The kind (Civilian) of the last civilian a knife hit; the lose panel shows its portrait.
    int civiliannum = 0;
    // On while the roulette's bomb knife is the held knife of this level.
    bool isbomnlevel = false;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<GameManager>& t);
    // Publishes the manager as Instance (the newest one wins).
    void Awake() override;
    // Plays the background music; a test level stores its level first.
    void OnEnable() override;
    // Reads the stored level and cash, fills the labels and starts the level (content, snow, cage,
    // path, bonus panel, start events).
    void Start() override;

    // Shows the stored cash on the cash bar.
    void UpdateCashBarText();
    // Lets taps throw knives.
    void DoRaycasterEneble();
    // Plays the button sound ("Button").
    void PlayBtnSound();
    // Asks for the "LevelFail" interstitial, then reloads "GamePlay" at the same level at once.
    void RestartLevel();
    // Restarts the background music: pauses "bg", then plays it again.
    void CheckbgSoundStatus();
    // A rewarded advert whose reward grants nothing.
    void Rewared2x();

    // The entry of a per-level list that the current level plays (see LevelTables::ContentIndex).
    int ContentIndex(size_t count) const;

private:
    void ActiveLevelPrefeb();
    void SetCagePosition();
    void BounusWeaponPanel(int level);
    Co AssignIndexWithDelay(float delay, int num);
    void PlayNamed(const std::string& name);
};

} // namespace br
