#pragma once
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/motion/SplineComputer.h"
#include "platform/motion/SplineFollower.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Text.h"

namespace br {

class RayCaster;

// The manager of the play scene "GamePlay": starts the stored level (content, snow, cage, path,
// bonus panel, start events) and answers the scene's buttons. One per load of the scene; it
// publishes itself on creation.
class GameManager : public Component {
public:
    static inline Ref<GameManager> Instance;

    Ref<RayCaster> rayCaster;
    Ref<GameObject> pc;
    Ref<SplineFollower> splineFollower;
    std::vector<Ref<SplineComputer>> splineComputer;
    Ref<GameObject> levelCage;
    Ref<GameObject> fbsPlayer;
    Ref<GameObject> snowFall;
    std::vector<Ref<GameObject>> levelPrefebs;
    std::vector<Ref<GameObject>> cagePositions;
    TexturePtr nameTextureHere;
    Ref<Text> cashBarText;
    Ref<Text> currentLevelText;
    Ref<Text> progressioncurrentLevelText;
    Ref<Text> progressionNextLevelText;
    MaterialPtr snowSkyBox;
    int levelNum = 0;
    int totalCash = 0;
    int levelNumplus = 0;
    bool isTestLevel = false;
    int levelNumber = 0;
    int civiliannum = 0;
    bool isbomnlevel = false;

    static void Register(TypeBuilder<GameManager>& t);
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Shows the stored cash on the cash bar.
    void UpdateCashBarText();
    // Lets taps throw knives.
    void DoRaycasterEneble();
    void PlayBtnSound();
    // Asks for the "LevelFail" interstitial, then reloads "GamePlay" at the same level at once.
    void RestartLevel();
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
