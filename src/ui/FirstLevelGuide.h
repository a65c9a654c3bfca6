#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class EnemyController;
class PlayerController;
class RayCaster;
class RefugeeController;
class Text;

// Teaches the first level: an animated tapping hand over the level's first enemy (the one marked
// islevelFirstEnemy) on the first level until that enemy is first hit; a one-line hint the first
// time a bullet flies and the first time a civilian comes into view, each shown once per install
// (stored keys "hintBullet" and "hintCivilian"); and a loss hint on the lose panel that says what
// lost the level. It only shows and hides its own widgets and writes its own label: no rule of
// play reads anything it does. Everything animates on wall-clock time, so slow motion does not
// hold a hint up.
class FirstLevelGuide : public Component {
public:
    // The hand: a widget directly under a full-screen rectangle of the canvas.
    Ref<GameObject> hand;
    // Canvas units across from the enemy's chest to the hand's fingertip pivot.
    float handOffsetX = 40;
    // Canvas units up from the enemy's chest to the hand's fingertip pivot.
    float handOffsetY = -40;
    // The one-line hint shown the first time a bullet flies.
    Ref<GameObject> bulletHint;
    // The one-line hint shown the first time a civilian comes into view.
    Ref<GameObject> civilianHint;
    // Wall seconds a hint stays up.
    float hintTime = 3.5f;
    // Metres within which a civilian in view counts as having appeared.
    float civilianDistance = 22;
    // The lose panel's hint label.
    Ref<Text> lossHint;
    // Its text when a struck civilian lost the level.
    std::string civilianLossText = "You hit a civilian!\nOnly throw at the bad guys.";
    // Its text when a bullet reached the player.
    std::string bulletLossText = "A bullet got you!\nTap bullets to knock them back.";
    // Its text when an enemy's attack lost the level.
    std::string attackLossText = "An enemy reached you!\nTake them down before they get close.";

    // Data: the fields above.
    static void Register(TypeBuilder<FirstLevelGuide>& t);
    // Hides its widgets, and finds the first enemy on the first level.
    void Start() override;
    // Moves the hand, shows a hint that is due and writes the loss hint once the lose panel shows.
    void Update() override;

    // Stored key set to 1 once the bullet hint has shown (once per install).
    static constexpr const char* kBulletKey = "hintBullet";
    // Stored key set to 1 once the civilian hint has shown.
    static constexpr const char* kCivilianKey = "hintCivilian";

private:
    void UpdateHand();
    void UpdateHints();
    void UpdateLossHint();
    bool PlayStarted() const;
    bool BulletFlying() const;
    bool CivilianInView() const;
    void ShowHint(GameObject& hint, const char* key);

    Ref<EnemyController> firstEnemy_;
    Ref<PlayerController> player_;
    Ref<RayCaster> targeting_;
    std::vector<Ref<RefugeeController>> civilians_;
    Ref<GameObject> shownHint_;
    float hintElapsed_ = 0;
    float pollElapsed_ = 0;
    float handTime_ = 0;
    bool lossWritten_ = false;
};

} // namespace br
