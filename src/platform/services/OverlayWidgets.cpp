#include "platform/services/OverlayWidgets.h"

#include <fstream>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"

namespace br::overlay {
namespace {

// Above the game's own canvases and its no-connection panel.
constexpr int kOverlayOrder = 1000;

const nlohmann::json& WordingFile(World& world) {
    static std::map<std::string, nlohmann::json> files;
    auto [it, fresh] = files.try_emplace(world.assetsDir());
    // Only the first lookup for a directory reads the file. A missing or malformed one is
    // remembered too, so its error is logged once and later edits aren't seen until a restart.
    if (fresh) {
        std::string path = world.assetsDir() + "/services/overlays.json";
        std::ifstream in(path);
        try {
            // The last two arguments make the parser throw on bad input and skip comments in the
            // file.
            if (in) it->second = nlohmann::json::parse(in, nullptr, true, true);
        } catch (const std::exception& e) {
            Log::Error(path + ": not valid JSON: " + e.what());
        }
        // Covers a missing file, a failed parse and a document of another kind: At can then rely
        // on an object, and every lookup simply finds nothing.
        if (!it->second.is_object()) it->second = nlohmann::json::object();
    }
    return it->second;
}

const nlohmann::json* At(World& world, const std::string& path) {
    const nlohmann::json* at = &WordingFile(world);
    size_t start = 0;
    // Takes one key per round: "rating.title" has its dot at 6, so "rating" is looked up first,
    // then "title" from 7. The key without a dot after it ends the walk.
    while (true) {
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
        if (dot == std::string::npos) return at;
        start = dot + 1;
    }
}

} // namespace

std::string Wording(World& world, const std::string& path) {
    const nlohmann::json* at = At(world, path);
    return at && at->is_string() ? at->get<std::string>() : path;
}

std::vector<std::string> WordingList(World& world, const std::string& path) {
    std::vector<std::string> out;
    // Entries that aren't texts are kept as their JSON form, so the number 3 becomes "3". A
    // missing path gives an empty list, not the path as Wording does.
    if (const nlohmann::json* at = At(world, path); at && at->is_array())
        for (auto& v : *at)
            out.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    return out;
}

GameObject& BannerStrip(World& world, const std::string& name, const std::string& text, Area area) {
    Image& strip = Panel(Root(world), name, area, {0.96f, 0.96f, 0.96f, 1});
    Panel(strip.gameObject(), "Badge", {{0.01f, 0.2f}, {0.13f, 0.8f}}, {0.98f, 0.75f, 0.1f, 1}, "pill");
    Label(strip.gameObject(), "BadgeText", "Ad", {{0.01f, 0.2f}, {0.13f, 0.8f}}, 40, TextAnchor::MiddleCenter,
          {0.1f, 0.1f, 0.1f, 1});
    Label(strip.gameObject(), "Text", text, {{0.16f, 0}, {0.98f, 1}}, 40, TextAnchor::MiddleLeft,
          {0.15f, 0.15f, 0.2f, 1});
    return strip.gameObject();
}

GameObject& Root(World& world) {
    static Ref<GameObject> root;
    // A canvas from another world is not reused; the new one then replaces it as the remembered
    // root.
    if (GameObject* r = root.Get(); r && r->world() == &world) return *r;
    GameObject* r = world.CreateObject("ServiceOverlay");
    world.DontDestroyOnLoad(r);
    r->AddComponent<RectTransform>();
    r->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    // The overlays are the services' own screens: they go on while the game under them is paused.
    world.KeepRunningWhilePaused(r);
    root = r;
    return *r;
}

GameObject& Box(GameObject& parent, const std::string& name, Area area) {
    GameObject* o = parent.world()->CreateObject(name, &parent.transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = area.min;
    rt->anchorMax = area.max;
    // With no extra size the rectangle is exactly the area between the anchors, whatever the
    // parent's size.
    rt->sizeDelta = {0, 0};
    return *o;
}

Image& Panel(GameObject& parent, const std::string& name, Area area, Color color, const std::string& sprite) {
    auto* image = Box(parent, name, area).AddComponent<Image>();
    image->color = color;
    if (!sprite.empty()) {
        image->sprite = SpriteLibrary::Get().Find(sprite);
        if (image->sprite && image->sprite->border != glm::vec4(0)) image->type = ImageType::Sliced;
    }
    return *image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Area area, int fontSize,
            TextAnchor alignment, Color color) {
    auto* label = Box(parent, name, area).AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // Keeps the text from taking taps meant for the button it lies on.
    label->raycastTarget = false;
    return *label;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Area area,
                   Color color, std::function<void()> onClick) {
    Image& image = Panel(parent, name, area, color, "pill");
    auto* button = image.gameObject().AddComponent<Button>();
    button->targetGraphic = &image;
    button->onClick.AddListener(std::move(onClick));
    // The empty area is the default one, (0,0) to (1,1), so the label fills the button.
    Label(image.gameObject(), "Label", label, {}, 48, TextAnchor::MiddleCenter, {1, 1, 1, 1}).fontStyle =
        FontStyle::Bold;
    return *button;
}

} // namespace br::overlay
