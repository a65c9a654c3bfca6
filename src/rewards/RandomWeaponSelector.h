#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "rewards/PlayerCurrentWeapon.h"

namespace br {

template <class T> class TypeBuilder;

// The bonus weapon roulette of the bonus levels: the get button runs a highlight along the row
// of weapon buttons for selectionDuration (counted in steps of cycleInterval), stops it on one
// and closes the panel 2.5 s later with the level's bomb in the hand. The first get or decline
// of a run is free; later gets need a rewarded advert. Which bomb comes is fixed by the level,
// not by where the highlight stops.
class RandomWeaponSelector : public Component {
public:
    // The instance that started last.
    static inline Ref<RandomWeaponSelector> Instance;
    // The row; child 0 of each is the highlight image, child 1 the mark of the final choice.
    std::vector<Ref<Button>> weaponButtons;
    // The get button.
    Ref<Button> claimBtn;
    // The decline button.
    Ref<Button> nothanksBtn;
    // Seconds the highlight runs, counted as steps of cycleInterval.
    float selectionDuration = 2.0f;
    // Seconds of one highlight step.
    float cycleInterval = 0.1f;
    // The running roulette, if any.
    CoroutineHandle selectionRun;
    // The advert label on the get button, shown once the free spin is used.
    Ref<GameObject> AdText;
    // The highlighted position; the level manager presets it 2 s after the panel opens.
    int currentIndex = 0;
    // 0 while this run's free spin is unused; 1 once a get or a decline used it. Never stored.
    static inline int val = 0;
    // The held-knife switcher of the player; found in the scene when left empty.
    Ref<PlayerCurrentWeapon> curren_weapon;

    // Its data fields and bindable methods, by name.
    static void Register(TypeBuilder<RandomWeaponSelector>& t);
    // Takes the slot and finds the held-knife switcher when none is set.
    void Start() override;
    // Each opening: the advert label.
    void OnEnable() override;

    // The get button.
    void OnRandomSelectButtonPressed();
    // The decline button: closes the panel and keeps the normal knife; uses up the free spin.
    void Nothanks();
    // Closes the bonus weapon panel.
    void DisablePanel();
    // Shows the advert label once the run's free spin is used; run each time the panel opens.
    void ActiveAdsLebel();

private:
    Co SelectRandomWeapon();
    void StartRoulette();
    void SetHighlight(size_t i, bool on) const;
    int LevelNum() const;
};

} // namespace br
