#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/SceneData.h"
#include "platform/render/Material.h"

namespace br {

class TextureLibrary;

// The materials of an assets folder: every file in materials/ maps names to materials,
//   { "Crate": { "color": "#c89058", "texture": { "pattern": "planks" }, "textureScale": [2, 2] },
//     "SkySnow": { "shader": "Sky", "skyTop": "#9fb3c8", "skyHorizon": "#e4ebf0" } }
// Keys: base (a material to start from), shader, blend, color, texture, textureScale,
// textureOffset, gloss, emission, doubleSided, and for skies skyTop, skyHorizon, skyBottom,
// skyExponent, sunColor, sunSize, fogColor, ambientSky, ambientGround (the last three are derived
// from the sky colours when left out). Names are unique across files; "Default" always exists.
class MaterialLibrary {
public:
    MaterialLibrary(std::string assetsDir, TextureLibrary& textures);
    // The shared material of that name; null when there is none.
    MaterialPtr Get(const std::string& name);
    // Every fault of every material file (for --validate); loading logs them too.
    const std::vector<DataError>& errors();
    std::vector<std::string> Names();

private:
    void LoadAll();
    std::string Read(const std::string& name, const nlohmann::json& spec, Material& out);

    std::string assetsDir_;
    TextureLibrary& textures_;
    bool loaded_ = false;
    std::map<std::string, MaterialPtr> materials_;
    std::map<std::string, std::pair<std::string, nlohmann::json>> specs_; // name -> file, spec
    std::vector<DataError> errors_;
};

} // namespace br
