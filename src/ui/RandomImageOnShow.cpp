#include "ui/RandomImageOnShow.h"

#include "core/GameManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/SpriteCodec.h"

namespace br {

void RandomImageOnShow::Register(TypeBuilder<RandomImageOnShow>& t) {
    t.Field("images", &RandomImageOnShow::images);
    t.Field("imageComponent", &RandomImageOnShow::imageComponent);
    t.Field("number", &RandomImageOnShow::number);
}

void RandomImageOnShow::OnEnable() {
    GameManager::Instance.With([&](GameManager& gm) { number = gm.civiliannum; });
    if (images.empty()) return;
    // A kind beyond the pictures (scene data out of step) must not read past the list.
    if (number < 0 || number >= static_cast<int>(images.size())) return;
    imageComponent.With([&](Image& image) { image.sprite = images[static_cast<size_t>(number)]; });
}

} // namespace br
