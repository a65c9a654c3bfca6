/*
 * Adds the interface's component types to a registry under the names used in data, then connects
 * model pictures to the sprite library and the recipe check to scene data validation. The types go
 * into whichever registry is passed, while the two hooks belong to shared state and are installed
 * once per process.
 */
#include "platform/ui/RegisterUi.h"

#include "platform/engine/SceneData.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelIcons.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace br {

void RegisterUiTypes(TypeRegistry& r) {
    r.Add<Canvas>("Canvas");
    r.Add<RectTransform>("RectTransform");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<Graphic>("Graphic");
    r.Add<Image, Graphic>("Image");
    r.Add<Text, Graphic>("Text");
    r.Add<Selectable>("Selectable");
    r.Add<Button, Selectable>("Button");
    r.Add<Toggle, Selectable>("Toggle");

    // Pictures of models come from the renderer; sprite recipes join --validate (every one must draw).
    static bool validatorAdded = false;
    // Later calls skip the hooks: adding the provider again would also drop the model sprites
    // already made.
    if (!validatorAdded) {
        validatorAdded = true;
        SpriteLibrary::Get().AddProvider("model",
                                         [](const std::string& model) { return ModelIcons::Request(model); });
        SceneData::AddValidator([](World&, std::vector<DataError>& errors) {
            for (const std::string& fault : SpriteLibrary::Get().Validate())
                errors.push_back({"ui/sprites.json", "", fault});
        });
    }
}

} // namespace br
