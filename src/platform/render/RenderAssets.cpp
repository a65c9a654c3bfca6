/*
 * Keeps one lazily built RenderAssets per folder string, so callers that pass the same string
 * share its textures, materials and models.
 */
#include "platform/render/RenderAssets.h"

#include <map>
#include <memory>

namespace br {

RenderAssets& RenderAssets::For(const std::string& assetsDir) {
    static std::map<std::string, std::unique_ptr<RenderAssets>> byFolder;
    auto& slot = byFolder[assetsDir];
    if (!slot) slot = std::make_unique<RenderAssets>(assetsDir);
    return *slot;
}

RenderAssets& RenderAssets::ForGame() {
    return For(BLADERAIL_ASSETS_DIR);
}

} // namespace br
