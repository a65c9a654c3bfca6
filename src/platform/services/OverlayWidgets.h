#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/ui/Text.h"

namespace br {

class Button;
class GameObject;
class Image;
class World;

// Building blocks for the stand-ins' overlays (test adverts, consent form, rating prompt),
// made in code on one persistent canvas drawn over everything the game shows.
namespace overlay {

// A rectangle as fractions of the parent's: (0,0) bottom left, (1,1) top right.
struct Area {
    glm::vec2 min{0, 0}, max{1, 1};
};

// The stand-ins' canvas in that world, made (and kept across scene loads) on first use.
GameObject& Root(World& world);
// A child laid out over `area` of its parent; with a colour it gets a plain image that takes taps.
GameObject& Box(GameObject& parent, const std::string& name, Area area);
// A plain image, or a sprite of the interface's library (drawn sliced when it has a border).
Image& Panel(GameObject& parent, const std::string& name, Area area, Color color,
             const std::string& sprite = {});
Text& Label(GameObject& parent, const std::string& name, const std::string& text, Area area, int fontSize,
            TextAnchor alignment = TextAnchor::MiddleCenter, Color color = {1, 1, 1, 1});
// A coloured button with a centred label; `onClick` runs on the main thread when it is tapped.
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Area area,
                   Color color, std::function<void()> onClick);
// A banner strip (or medium rectangle) of a test advert, shown until it is destroyed.
GameObject& BannerStrip(World& world, const std::string& name, const std::string& text, Area area);
// The wording of the overlays (assets/services/overlays.json): the text at a dotted path, or the
// path itself when the file lacks it.
std::string Wording(World& world, const std::string& path);
// The same for a list of texts.
std::vector<std::string> WordingList(World& world, const std::string& path);

} // namespace overlay
} // namespace br
