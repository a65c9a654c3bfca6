#pragma once
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace br {

template <class T> class TypeBuilder;

// The scene's sky, fog and sky light; the first enabled one counts. The sky material can be
// swapped at run time (snow levels); fog colour and sky light follow the sky unless set here.
class RenderSettings : public Component {
public:
    static void Register(TypeBuilder<RenderSettings>& t);

    void OnEnable() override;
    void OnDisable() override;

    // The settings in force in that world; null when the scene has none (defaults apply).
    static RenderSettings* Active(World& world);

    // The sky material (a Sky shader material); resolved from its name on first use.
    const MaterialPtr& skybox();
    void SetSkybox(MaterialPtr sky);
    const std::string& skyboxName() const { return skyboxName_; }
    // Names a material of the assets folder as the sky.
    void SetSkyboxName(const std::string& name);

    bool fog = true;
    bool fogFromSky = true; // fog colour is the sky's fog colour, else fogColor
    Color fogColor{0.82f, 0.9f, 0.96f, 1};
    float fogStartDistance = 35;
    float fogEndDistance = 140;
    bool ambientFromSky = true; // sky light colours come from the sky, else from here
    Color ambientSkyColor{0.62f, 0.72f, 0.86f, 1};
    Color ambientGroundColor{0.55f, 0.5f, 0.44f, 1};
    float ambientIntensity = 1;

private:
    std::string skyboxName_ = "SkyDay";
    MaterialPtr skybox_;
};

} // namespace br
