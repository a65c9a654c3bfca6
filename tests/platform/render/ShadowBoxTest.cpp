// The sun's shadow box moves in whole texels of the map the drawing side uses, so shadow edges
// do not crawl while the camera moves.
#include <cmath>
#include <glm/mat4x4.hpp>
#include <memory>

#include "RenderFixture.h"
#include "platform/render/FrameData.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"

namespace br::test {
namespace {

// Draws nothing; tells the renderer its shadow map's size.
class MapSizeDevice : public RenderDevice {
public:
    explicit MapSizeDevice(int size) : size_(size) {}
    void DrawFrame(const FrameData&) override {}
    void DrawOverlay(const UiBatch&, int, int) override {}
    bool DrawToPixels(const FrameData&, int, int, std::vector<uint8_t>&) override { return true; }
    int shadowMapSize() const override { return size_; }

private:
    int size_;
};

// Where the shadow box's centre sits across the sun's view, in texels of a map of `size`.
glm::vec2 BoxCentreInTexels(const glm::mat4& lightViewProjection, int size) {
    // The projection maps the box's width (2 / scale) onto -1..1; its offset is the centre.
    float scale = glm::length(
        glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0]));
    float texel = 2.0f / scale / static_cast<float>(size);
    // x' = scale * (x - c): the translation column over the scale gives -c in light units.
    return {-lightViewProjection[3][0] / scale / texel, -lightViewProjection[3][1] / scale / texel};
}

TEST(ShadowBox, MovesInWholeTexelsOfTheDevicesMap) {
    for (int size : {1024, 512}) {
        RenderScene s;
        if (size != RenderDevice::kDefaultShadowMapSize)
            s.render().SetDeviceInternal(std::make_unique<MapSizeDevice>(size));
        s.w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
        Camera* cam = s.CameraAt({0, 2, -6}, {0, 1, 4});
        // Steps of a fraction of a texel of either map: the box must still sit on whole texels.
        for (int step = 0; step < 12; ++step) {
            cam->transform().SetPosition({0.013f * static_cast<float>(step), 2, -6 + 0.029f * step});
            s.Frames(1);
            glm::vec2 c = BoxCentreInTexels(s.render().lastFrame().lighting.lightViewProjection, size);
            EXPECT_NEAR(c.x, std::round(c.x), 0.02f) << "map " << size << ", step " << step;
            EXPECT_NEAR(c.y, std::round(c.y), 0.02f) << "map " << size << ", step " << step;
        }
    }
}

} // namespace
} // namespace br::test
