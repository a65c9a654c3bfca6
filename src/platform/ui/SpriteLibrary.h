#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace br {

// Every sprite the interface can name. Sprites are drawn from the shape recipes of
// assets/ui/sprites.json on first use and kept for the run (they are immutable assets, shared by
// every world); names with a registered prefix ("knife/3") come from that prefix's provider,
// e.g. pictures rendered from 3D models. Main thread only.
class SpriteLibrary {
public:
    using Provider = std::function<SpritePtr(const std::string& rest)>;

    static SpriteLibrary& Get();

    // The sprite of that name, made on first use; null with `error` set when there is none.
    SpritePtr Find(const std::string& name, std::string* error = nullptr);
    // Serves every name "prefix/rest" from then on; replaces an earlier provider of the prefix.
    void AddProvider(const std::string& prefix, Provider provider);
    // Reads recipes from another file (tests); drops every sprite made so far.
    void LoadRecipes(const std::string& path);
    // Checks that every recipe draws; one message per fault.
    std::vector<std::string> Validate();
    std::vector<std::string> RecipeNames();

private:
    SpriteLibrary();
    void EnsureLoaded();

    std::string path_;
    bool loaded_ = false;
    std::string loadError_;
    nlohmann::json recipes_ = nlohmann::json::object();
    std::map<std::string, SpritePtr> made_;
    std::map<std::string, Provider> providers_;
};

} // namespace br
