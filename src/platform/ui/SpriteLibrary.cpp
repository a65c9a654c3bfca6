/*
 * Finds sprites by name and keeps those it makes, so later lookups share the same object. A name
 * with a slash goes to the provider registered for the part before it; other names are drawn from
 * recipes in one JSON file, read when first needed. FieldCodec brings names from data into Find,
 * while Validate draws the recipes without touching the cache.
 */
#include "platform/ui/SpriteLibrary.h"

#include <fstream>

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/ShapeRaster.h"
#include "platform/ui/SpriteCodec.h"

namespace br {

nlohmann::json FieldCodec<SpritePtr>::Get(const SpritePtr& s) {
    return s ? nlohmann::json(s->name) : nlohmann::json();
}

std::string FieldCodec<SpritePtr>::Set(SpritePtr& s, const nlohmann::json& j, RefResolver&) {
    if (j.is_null()) {
        s.reset();
        return {};
    }
    if (!j.is_string()) return "expected a sprite name, got " + detail::DescribeJson(j);
    std::string error;
    SpritePtr found = SpriteLibrary::Get().Find(j.get<std::string>(), &error);
    // The field changes only on success, so an unknown name leaves the old sprite in place.
    if (!found) return error;
    s = std::move(found);
    return {};
}

SpriteLibrary& SpriteLibrary::Get() {
    static SpriteLibrary library;
    return library;
}

SpriteLibrary::SpriteLibrary() : path_(std::string(BLADERAIL_ASSETS_DIR) + "/ui/sprites.json") {}

void SpriteLibrary::LoadRecipes(const std::string& path) {
    // Nothing is read yet; the next lookup loads the new file. The cache loses provider sprites
    // too, but sprites in use live on through their shared pointers.
    path_ = path;
    loaded_ = false;
    made_.clear();
}

void SpriteLibrary::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a bad file is tried once: its message stays in loadError_ and the
    // recipes stay an empty object.
    loaded_ = true;
    loadError_.clear();
    recipes_ = nlohmann::json::object();
    std::ifstream in(path_);
    if (!in) {
        loadError_ = path_ + ": cannot be read";
        return;
    }
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        if (!doc.contains("sprites") || !doc["sprites"].is_object())
            loadError_ = path_ + ": needs \"sprites\": {name: recipe}";
        else
            recipes_ = doc["sprites"];
    } catch (const std::exception& e) {
        loadError_ = path_ + ": " + e.what();
    }
}

SpritePtr SpriteLibrary::Find(const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return SpritePtr();
    };
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    // The first slash splits the name: "model/knife_3" asks the provider "model" for "knife_3".
    // Further slashes stay in the second part.
    if (auto slash = name.find('/'); slash != std::string::npos) {
        auto p = providers_.find(name.substr(0, slash));
        if (p == providers_.end()) return fail("no sprite provider for \"" + name.substr(0, slash) + "/\"");
        SpritePtr s = p->second(name.substr(slash + 1));
        if (!s) return fail("unknown sprite \"" + name + "\"");
        return made_[name] = s;
    }
    EnsureLoaded();
    if (!recipes_.contains(name))
        return fail(loadError_.empty() ? "unknown sprite \"" + name + "\"" : loadError_);
    auto sprite = std::make_shared<Sprite>();
    std::string why = DrawSpriteRecipe(name, recipes_[name], *sprite);
    // Failures are not cached, so the same name is tried afresh next time.
    if (!why.empty()) return fail("sprite \"" + name + "\": " + why);
    return made_[name] = sprite;
}

void SpriteLibrary::AddProvider(const std::string& prefix, Provider provider) {
    providers_[prefix] = std::move(provider);
    // Sprites from an earlier provider would hide the new one's. The slash keeps the prefix
    // "model" from matching names under "models/".
    std::erase_if(made_, [&](const auto& e) { return e.first.rfind(prefix + "/", 0) == 0; });
}

std::vector<std::string> SpriteLibrary::RecipeNames() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [name, recipe] : recipes_.items())
        out.push_back(name);
    return out;
}

std::vector<std::string> SpriteLibrary::Validate() {
    EnsureLoaded();
    std::vector<std::string> faults;
    if (!loadError_.empty()) faults.push_back(loadError_);
    for (auto& [name, recipe] : recipes_.items()) {
        Sprite s;
        std::string why = DrawSpriteRecipe(name, recipe, s);
        if (!why.empty()) faults.push_back("sprite \"" + name + "\": " + why);
    }
    return faults;
}

} // namespace br
