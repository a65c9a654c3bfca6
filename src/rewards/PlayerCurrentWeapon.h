#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// The knife models in the player's hand: shows the held knife, or on a bonus level with the bomb
// taken the bomb model of that level. Follows every unlock and selection in the knife store while
// enabled.
class PlayerCurrentWeapon : public Component {
public:
    // The models by knife number; 9, 10 and 11 are the bonus bombs.
    std::vector<Ref<GameObject>> knifes;
    // The stored held knife as last read.
    int lastUnlockedIndex = 0;

    // Its data fields and bindable methods, by name.
    static void Register(TypeBuilder<PlayerCurrentWeapon>& t);
    // Listens to the store and shows the held knife.
    void OnEnable() override;
    // Stops listening.
    void OnDisable() override;

    // Shows only model k (the store's notification).
    void HandleWeaponUnlocked(int k);
    // Shows the held knife, or the level's bomb in its place once the bonus bomb was taken; other
    // models are left as they are.
    void ActivateLastUnlockedWeapon();
    // Hides the held knife as it leaves the hand; a bomb model stays as it is.
    void DeActiveCurrentKnife();

    // The bomb model of a stored level once the bonus bomb is taken there (2 and 11: 9, 5 and
    // 14: 10, 8 and 17: 11), else -1. The thrown knife uses the same table.
    static int BonusWeaponModel(int levelIndex);

private:
    // The model of that number, or null.
    GameObject* At(int k) const;
    // The held knife's model; a stored number without a model (a damaged save) falls back to knife 0,
    // as the thrown knife does.
    GameObject* Held(int k) const;

    int listener_ = 0;
};

} // namespace br
