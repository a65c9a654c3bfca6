#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace br {

class GameObject;
class World;

// What a tester (the scenario runner, tests) can learn about a widget before tapping it.
struct WidgetProbe {
    bool onCanvas = false;     // below a canvas at all
    UiRect screenRect;         // window-pixel bounds, y down
    glm::vec2 centre{0, 0};    // where a tap on it lands, window pixels
    bool visible = false;      // active, under an enabled canvas, opacity above 0, on screen
    bool interactable = false; // a button or toggle that takes taps, and a tap at its centre reaches it
};

// Looks the widget up as laid out for the world's window now.
WidgetProbe ProbeWidget(World& world, GameObject& widget);

// Looks up several widgets at one moment, when nothing changes between them (a tester scanning
// the screen): the interface is walked for what takes taps once, at the first probe that needs
// it, instead of once per probe. Each probe gives what ProbeWidget would.
class WidgetProber {
public:
    explicit WidgetProber(World& world);
    WidgetProbe Probe(GameObject& widget);

private:
    World& world_;
    std::optional<std::vector<UiSystem::Hit>> targets_;
};
// The text of the label on the object; nullopt when it has none.
std::optional<std::string> LabelText(const GameObject& object);
// The fill amount of the image on the object; nullopt when it has none.
std::optional<float> FillAmount(const GameObject& object);

} // namespace br
