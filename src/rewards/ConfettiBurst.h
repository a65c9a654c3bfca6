#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace br {

template <class T> class TypeBuilder;

// Confetti (or coins) fired over the interface: a burst of spinning pieces that fly out of the
// widget's pivot, fall and fade. The 3D particle systems draw under the interface, so panel
// celebrations use this instead. Simulated in game time, also headless; takes no taps.
class ConfettiBurst : public Graphic {
public:
    // Its data fields and bindable methods, by name.
    static void Register(TypeBuilder<ConfettiBurst>& t);
    ConfettiBurst();

    // Pieces per burst.
    int count = 60;
    // Each piece takes one of these at random (tinted by `color`); none: white.
    std::vector<Color> colors;
    // Drawn on each piece; none: a plain rectangle.
    SpritePtr sprite;
    // Width and height of a piece, canvas units; each piece is scaled by 0.7 to 1.3.
    glm::vec2 pieceSize{18, 30};
    // Launch speed range, canvas units per second.
    glm::vec2 speed{900, 1500};
    // Launch direction, degrees from straight up (positive turns towards the right).
    float angle = 0;
    // Half the cone the pieces leave in, degrees.
    float spread = 35;
    // Downward pull, canvas units per second squared.
    float gravity = 2200;
    // Share of speed lost per second.
    float drag = 1.2f;
    // Seconds each piece lives (random in the range); it fades over its last third.
    glm::vec2 lifetime{1.2f, 2.0f};
    // Spin range, degrees per second.
    glm::vec2 spin{-720, 720};
    // Fire each time the object becomes active (the payout's cash effects).
    bool playOnEnable = false;
    // Seeds its own generator at the first burst.
    int randomSeed = 7;

    // Fires when playOnEnable is set.
    void OnEnable() override;
    // Moves the pieces in game time and drops the dead ones.
    void Update() override;
    // Each piece as a turned quad, tinted and faded.
    void Draw(UiPainter& painter, Color c) override;

    // Fires a fresh burst; pieces of an earlier one fly on.
    void Play();
    // Pieces still in the air.
    int pieceCount() const { return static_cast<int>(pieces_.size()); }
    // Bursts fired so far.
    int playCount() const { return plays_; }

private:
    struct Piece {
        glm::vec2 position, velocity, size;
        float rotation, spin, age, lifetime;
        Color color;
    };
    float Random01();
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); }

    std::vector<Piece> pieces_;
    uint32_t rng_ = 0;
    int plays_ = 0;
};

} // namespace br
