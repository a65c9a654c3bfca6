/*
 * Turns the enabled cameras, lights, settings and renderers of a world into draw lists. Components
 * enter and leave the lists through the Add and Remove calls. Render() advances the renderers and,
 * with a device, builds frame_ and submits it; without one the build waits for lastFrame().
 * Building sets the view first, then the lighting that depends on it, then collects draws, merged
 * where the static batches accept them. RenderToTexture() takes a separate path with its own
 * frame, camera and fixed light.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace br {

namespace {

// A second add of the same pointer is ignored, so nothing is drawn or simulated twice; the item
// keeps its first place in the list.
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void RemoveFrom(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

// The one that comes first in scene order among those that pass.
template <class T> T* First(const std::vector<T*>& list, const std::function<bool(T*)>& pass = nullptr) {
    // The lowest orderInternal() wins whatever the order of enabling. On a tie the earlier list
    // entry stays, and an empty list gives null.
    T* best = nullptr;
    for (T* c : list)
        if ((!pass || pass(c)) && (!best || c->orderInternal() < best->orderInternal())) best = c;
    return best;
}

// A view from a placement, as a camera there would see it.
FrameView MakeView(glm::vec3 position, glm::quat rotation, float fieldOfView, float nearClip, float farClip,
                   int width, int height) {
    FrameView v;
    v.position = position;
    v.right = rotation * glm::vec3(1, 0, 0);
    v.up = rotation * glm::vec3(0, 1, 0);
    v.forward = rotation * glm::vec3(0, 0, 1);
    v.view = Camera::ViewMatrix(position, rotation);
    // At least one pixel each way, or a zero height would divide by zero in the aspect ratio
    // below.
    v.width = std::max(1, width);
    v.height = std::max(1, height);
    v.projection =
        glm::perspective(glm::radians(fieldOfView),
                         static_cast<float>(v.width) / static_cast<float>(v.height), nearClip, farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

// A rotation whose forward is `forward` and whose up leans towards `up`.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    forward = glm::normalize(forward);
    glm::vec3 right = glm::cross(up, forward);
    // With `up` parallel to `forward` the cross product vanishes and could not be normalised, so
    // the Z axis stands in. For forward and up both (0, 1, 0) this gives right (-1, 0, 0) and a
    // true up of (0, 0, 1).
    if (glm::dot(right, right) < 1e-8f) right = glm::cross(glm::vec3(0, 0, 1), forward);
    right = glm::normalize(right);
    glm::vec3 trueUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, trueUp, forward));
}

} // namespace

RenderSystem::RenderSystem(World& world) : EngineSystem(world) {
    // The device is tested when a mesh is dropped, not here, because it is installed after
    // construction and may be absent.
    batches_.onMeshDropped = [this](uint64_t id) {
        if (device_) device_->ForgetMesh(id);
    };
    world.sceneLoaded.Add([this](const std::string&) { PrepareMaterials(); });
}
RenderSystem::~RenderSystem() = default;

RenderAssets& RenderSystem::assets() const {
    return RenderAssets::For(world().assetsDir());
}

void RenderSystem::SetDeviceInternal(std::unique_ptr<RenderDevice> device) {
    device_ = std::move(device);
    // Batching follows the device: installing one turns it on, passing null turns it off.
    SetStaticBatchingInternal(device_ != nullptr);
}

void RenderSystem::SetStaticBatchingInternal(bool on) {
    if (on == batching_) return;
    batching_ = on;
    batches_.Clear();
}

void RenderSystem::AddRendererInternal(Renderer* r) {
    AddOnce(renderers_, r);
}
void RenderSystem::RemoveRendererInternal(Renderer* r) {
    RemoveFrom(renderers_, r);
    // BuildFrameInternal offers renderers to the batches by pointer, so the batches must be told
    // when one leaves.
    batches_.Forget(r);
}
void RenderSystem::AddCameraInternal(Camera* c) {
    AddOnce(cameras_, c);
}
void RenderSystem::RemoveCameraInternal(Camera* c) {
    RemoveFrom(cameras_, c);
}
void RenderSystem::AddLightInternal(Light* l) {
    AddOnce(lights_, l);
}
void RenderSystem::RemoveLightInternal(Light* l) {
    RemoveFrom(lights_, l);
}
void RenderSystem::AddSettingsInternal(RenderSettings* s) {
    AddOnce(settings_, s);
}
void RenderSystem::RemoveSettingsInternal(RenderSettings* s) {
    RemoveFrom(settings_, s);
}

// A tagged camera beats an untagged one even if it comes later in scene order.
Camera* RenderSystem::mainCamera() const {
    if (Camera* tagged =
            First<Camera>(cameras_, [](Camera* c) { return c->gameObject().CompareTag("MainCamera"); }))
        return tagged;
    return First(cameras_);
}
Light* RenderSystem::sun() const {
    return First(lights_);
}
RenderSettings* RenderSystem::settings() const {
    // The newest enabled settings win: a level content brings its own sky and fog over the scene's.
    return settings_.empty() ? nullptr : settings_.back();
}

void RenderSystem::FillLighting(const FrameView& view, FrameLighting& out) const {
    RenderSettings* s = settings();
    // "SkyDay" is the fallback just when no settings are enabled. Settings without a usable sky
    // leave this null, and the choices below then use the settings' own colours.
    const Material* sky = s ? s->skybox().get() : assets().materials().Get("SkyDay").get();
    out.sky = sky;
    out.clearColor = sky ? glm::vec4(sky->fogColor.vec()) : glm::vec4(0.2f, 0.22f, 0.26f, 1);

    out.fog = s ? s->fog : true;
    Color fog =
        s && (!s->fogFromSky || !sky) ? s->fogColor : (sky ? sky->fogColor : Color{0.8f, 0.85f, 0.9f, 1});
    out.fogColor = ToLinear(fog);
    out.fogStart = s ? s->fogStartDistance : 35;
    // Keeps the end beyond the start so the fog range has a width: start 35 with end 20 becomes 35
    // to 35.01.
    out.fogEnd = s ? std::max(s->fogEndDistance, s->fogStartDistance + 0.01f) : 140;

    bool skyLight = sky && (!s || s->ambientFromSky);
    float ambient = s ? s->ambientIntensity : 1;
    out.ambientSky = ToLinear(skyLight ? sky->ambientSky
                              : s      ? s->ambientSkyColor
                                       : Color{0.62f, 0.72f, 0.86f, 1}) *
                     ambient;
    out.ambientGround = ToLinear(skyLight ? sky->ambientGround
                                 : s      ? s->ambientGroundColor
                                          : Color{0.55f, 0.5f, 0.44f, 1}) *
                        ambient;

    Light* l = sun();
    float shadowDistance = 45;
    if (l) {
        // Points towards the sun, against the way its light travels.
        out.sunDirection = -glm::normalize(l->transform().forward());
        out.sunColor = ToLinear(l->color) * l->intensity;
        out.shadows = l->shadows != LightShadows::None;
        out.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
        shadowDistance = std::max(1.0f, l->shadowDistance);
    } else {
        out.sunDirection = glm::normalize(glm::vec3(0.4f, 0.8f, -0.45f));
        out.sunColor = glm::vec3(0.9f);
        out.shadows = false;
    }

    // The shadow box: a cube around the part of the view nearest the camera, seen from the sun,
    // moved in whole shadow-map texels so shadow edges do not crawl as the camera moves.
    float r = shadowDistance * 0.5f;
    // Half the shadow distance ahead, so the box starts at the camera and reaches the full
    // distance. At 45 m, r is 22.5 and the box is 45 m across.
    glm::vec3 center = view.position + view.forward * r;
    // A sun almost straight overhead would be parallel to the usual up vector and leave lookAt
    // without a sideways axis.
    glm::vec3 up = std::abs(out.sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the origin, so this matrix depends on the sun's direction alone. Camera
    // movement enters just through the bounds of the projection, which are what gets snapped.
    glm::mat4 lightView = glm::lookAt(glm::vec3(0), -out.sunDirection, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(center, 1));
    int mapSize = device_ ? device_->shadowMapSize() : RenderDevice::kDefaultShadowMapSize;
    // World size of one texel: 45 m over 1024 texels is about 0.044 m. A centre at x = 10 then
    // snaps down to texel 227, about 9.976.
    float texel = 2 * r / static_cast<float>(mapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The view looks down negative Z, hence -c.z as the distance. Depth reaches 4r each way, 90 m
    // for r = 22.5, so that casters well outside the lit area towards the sun still count.
    glm::mat4 ortho = glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, -c.z - 4 * r, -c.z + 4 * r);
    out.lightViewProjection = ortho * lightView;
}

void RenderSystem::BuildFrameInternal(const Camera* camera, int width, int height, FrameData& out) {
    out.Clear();
    out.offscreen = false;
    out.view = MakeView(camera->transform().position(), camera->transform().rotation(), camera->fieldOfView,
                        camera->nearClipPlane, camera->farClipPlane, width, height);
    // Needs the finished view, since the shadow box is placed from its position and forward.
    FillLighting(out.view, out.lighting);
    FrameBuilder builder(out);
    if (batching_) batches_.Begin();
    MeshPtr mesh;
    glm::mat4 world;
    for (Renderer* r : renderers_) {
        // Fills `mesh` and `world` when it succeeds. A renderer the batches accept skips its own
        // CollectInternal, or it would be drawn twice; blended materials and declined offers fall
        // through to it.
        if (batching_ && r->PlainModelInternal(mesh, world)) {
            const MaterialPtr& material = r->sharedMaterial();
            if (material->blend == BlendMode::Opaque &&
                batches_.Offer(r, r->orderInternal(), mesh, material, world, r->castShadows))
                continue;
        }
        r->CollectInternal(builder);
    }
    // Runs after the loop, once each candidate has been offered, and before Finish() closes the
    // lists.
    if (batching_) batches_.Collect(builder);
    builder.Finish();
}

void RenderSystem::Render() {
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    float dt = world().time().deltaTime;
    // Simulation may enable or disable renderers (none do today); walk a copy to be safe.
    simulating_ = renderers_;
    // Runs without a device too, so particles and trails advance the same way in headless worlds.
    for (Renderer* r : simulating_)
        r->SimulateInternal(dt);

    // Headless, the draw lists would only be thrown away: they wait until someone asks.
    frameStale_ = !device_;
    if (device_) BuildMainView();
    auto t1 = Clock::now();
    if (device_) device_->DrawFrame(frame_);
    auto t2 = Clock::now();
    stats_.cpuMilliseconds = std::chrono::duration<double, std::milli>(t1 - t0).count();
    stats_.gpuSubmitMilliseconds = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

// The first call after a headless Render() builds the view from the scene as it is at that moment;
// further calls return the same frame until the next Render().
const FrameData& RenderSystem::lastFrame() {
    if (frameStale_) {
        frameStale_ = false;
        BuildMainView();
    }
    return frame_;
}

void RenderSystem::BuildMainView() {
    int w = world().screenWidth(), h = world().screenHeight();
    if (Camera* cam = mainCamera()) {
        BuildFrameInternal(cam, w, h, frame_);
    } else {
        // With no camera the view and lighting go back to defaults, so nothing of the previous
        // frame lingers; just the screen size is kept.
        frame_.Clear();
        frame_.view = FrameView{};
        frame_.view.width = w;
        frame_.view.height = h;
        frame_.lighting = FrameLighting{};
    }
    stats_.drawCalls = 0;
    stats_.shadowCasters = 0;
    for (const DrawItem& d : frame_.opaque) {
        // The opaque list can hold items outside the view that still cast shadows, so the flags
        // are summed separately. Transparent and transient draws are counted whole.
        stats_.drawCalls += d.inView;
        stats_.shadowCasters += d.castShadows;
    }
    stats_.drawCalls += static_cast<int>(frame_.transparent.size() + frame_.transientBatches.size());
    stats_.transientVertices = static_cast<int>(frame_.transient.size());
}

void RenderSystem::RenderOverlay() {
    if (device_) {
        device_->DrawOverlay(uiBatch_, world().screenWidth(), world().screenHeight());
        for (auto& source : overlaySources_)
            if (const UiBatch* b = source())
                device_->DrawOverlay(*b, world().screenWidth(), world().screenHeight());
    }
    // Emptied without a device as well, or the list would keep growing in headless worlds.
    uiBatch_.Clear();
}

void RenderSystem::PrepareTexture(const TexturePtr& texture) {
    if (device_ && texture) device_->PrepareTexture(*texture);
}

void RenderSystem::PrepareMaterials() {
    if (!device_) return;
    RenderAssets& a = assets();
    TexturePtr sprite = ParticleSystem::DefaultSprite(a);
    for (const std::string& name : a.materials().Names()) {
        MaterialPtr m = a.materials().Get(name);
        if (!m) continue;
        device_->PrepareMaterial(*m, nullptr);
        // Blended materials are readied a second time with the particle sprite, because they may
        // be drawn as models or as particles.
        if (m->blend != BlendMode::Opaque && sprite) device_->PrepareMaterial(*m, sprite.get());
    }
}

TexturePtr RenderSystem::RenderToTexture(GameObject* root, glm::ivec2 size, const IconView& icon) {
    size = glm::max(size, glm::ivec2(1));
    auto tex = std::make_shared<Texture>();
    tex->width = size.x;
    tex->height = size.y;
    tex->repeat = false;
    if (!root || !device_) {
        // The 200 fills all four channels, so the placeholder is slightly see-through grey.
        tex->rgba.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4, 200);
        return tex;
    }
    // The root's renderers, then those of children that are active in their own right.
    std::vector<Renderer*> parts;
    // The root's own active state is not asked, so an inactive template can be pictured. An
    // inactive child is left out with everything below it, and disabled renderers are skipped.
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (Renderer* r : o.GetComponents<Renderer>())
            if (r->enabled()) parts.push_back(r);
        for (Transform* c : o.transform().children())
            if (c->gameObject().activeSelf()) visit(c->gameObject());
    };
    visit(*root);
    Bounds b;
    for (Renderer* r : parts)
        b.Encapsulate(r->bounds());
    // With no bounds to frame, the camera aims at the root's position and the radius falls back to
    // its 0.01 minimum times the margin.
    if (b.empty()) b.Encapsulate(root->transform().position());

    glm::quat rootRot = root->transform().rotation();
    // The direction is in the model's space, so turning the root turns the camera with it.
    glm::vec3 toCamera = glm::normalize(rootRot * icon.direction);
    float radius = std::max(glm::length(b.extents()), 0.01f) * icon.margin;
    // Distance at which the sphere just touches the sides of the view cone. For extents of length
    // 1, margin 1.08 and a 20 degree field of view: 1.08 / sin(10°), about 6.2.
    float distance = radius / std::sin(glm::radians(icon.fieldOfView) * 0.5f);
    glm::vec3 camPos = b.center() + toCamera * distance;
    glm::quat camRot = LookRotation(-toCamera, rootRot * icon.up);

    FrameData frame;
    frame.offscreen = true;
    // The clip planes scale with the distance. At 20 degrees the sphere spans about 0.83 to 1.17
    // of it, well within 0.1 to 3.
    frame.view = MakeView(camPos, camRot, icon.fieldOfView, distance * 0.1f, distance * 3, size.x, size.y);
    FrameLighting& l = frame.lighting;
    // A studio light from above the camera's left shoulder.
    l.sunDirection =
        glm::normalize(frame.view.up * 0.9f - frame.view.right * 0.5f - frame.view.forward * 0.7f);
    l.sunColor = glm::vec3(1.05f, 1.0f, 0.95f);
    l.ambientSky = glm::vec3(0.55f, 0.58f, 0.62f);
    l.ambientGround = glm::vec3(0.35f, 0.33f, 0.32f);
    l.shadows = false;
    l.fog = false;
    l.sky = nullptr;
    l.clearColor = icon.background.vec();
    l.lightViewProjection = glm::mat4(1);
    FrameBuilder builder(frame);
    // Collected directly, past the static batches, so the picture holds just these parts and the
    // batches of the main view are left alone.
    for (Renderer* r : parts)
        r->CollectInternal(builder);
    builder.Finish();
    // A failed read-back gives the same grey as a headless world, so the caller still gets a
    // full-size picture.
    if (!device_->DrawToPixels(frame, size.x, size.y, tex->rgba))
        tex->rgba.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4, 200);
    return tex;
}

} // namespace br
