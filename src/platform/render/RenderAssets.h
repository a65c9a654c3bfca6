#pragma once
#include <string>

#include "platform/render/MaterialLibrary.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/TextureLibrary.h"

namespace br {

// The render assets of one assets folder: textures, materials and models, each loaded once per
// process like the files of an engine's asset database. Shared materials are changed only on
// purpose; a renderer that wants its own look takes a copy (Renderer::material()).
class RenderAssets {
public:
    explicit RenderAssets(const std::string& assetsDir)
        : textures_(assetsDir), materials_(assetsDir, textures_), models_(assetsDir) {}
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    // The assets of that folder, made on first use. Main thread only.
    static RenderAssets& For(const std::string& assetsDir);
    // The game's own assets folder (where data fields of textures and materials load from).
    static RenderAssets& ForGame();

    TextureLibrary& textures() { return textures_; }
    MaterialLibrary& materials() { return materials_; }
    ModelLibrary& models() { return models_; }

private:
    TextureLibrary textures_;
    MaterialLibrary materials_;
    ModelLibrary models_;
};

} // namespace br
