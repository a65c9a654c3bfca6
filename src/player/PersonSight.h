#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Ref.h"

namespace br {

class Camera;
class GameObject;
class World;

// One thing a person can see: drawn on the screen, on screen, and the first thing a finger at
// that point would touch (a ray from the camera through the screen point).
struct SeenThing {
    Ref<GameObject> object;
    glm::vec2 screen{0}; // where it shows, window pixels
    glm::vec3 world{0};  // where it is
    float distance = 0;  // from the camera
};

// A character seen on screen: an enemy or a civilian, with the parts of it that show.
struct SeenBody {
    Ref<GameObject> root; // which character (its identity, nothing more is read from it)
    bool civilian = false;
    std::vector<SeenThing> heads, parts;
    glm::vec3 position{0}; // the middle of what shows
    float distance = 0;
    bool down = false;    // lying: the head no higher than the rest of the body
    bool dead = false;    // it flashed red (a beaten enemy blinks until it goes)
    bool closing = false; // it came nearer since the last look
};

// What a person sees of the play view, refreshed at each look. It goes by what is drawn and where
// (tags tell a head from a body, a bullet from a barrel, as their looks do to a player), by the
// colour a body is drawn in and by how things move between looks; never by health, group lists or
// the game's flags.
class PersonSight {
public:
    explicit PersonSight(World& world) : world_(world) {}

    // Looks at the screen now.
    void Look();

    std::vector<SeenBody> bodies;
    std::vector<SeenThing> bullets; // coming at the player
    std::vector<SeenThing> barrels;
    std::vector<SeenThing> locks;

    // What the first thing under a finger at this screen point is; null when nothing is.
    GameObject* UnderFinger(glm::vec2 screen) const;
    // Whether that object is (part of) a civilian.
    static bool IsCivilian(const GameObject& o);
    // The screen point of a world point; false when off screen or behind the camera.
    bool OnScreen(const glm::vec3& point, glm::vec2& screen) const;

private:
    // The object shows at its collider's centre: on screen and first under the finger there.
    bool Shows(GameObject& o, SeenThing& seen) const;

    World& world_;
    struct Memory {
        Ref<GameObject> object;
        float distance = 0;
        bool dead = false;
    };
    std::vector<Memory> memory_; // bodies and bullets from the last look
};

} // namespace br
