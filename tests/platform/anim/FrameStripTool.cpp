// Writes the animation frame strips of docs/images (not a test: it needs a display).
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/platform_anim_tests --gtest_also_run_disabled_tests
//       --gtest_filter='FrameStrips.*'
// Each strip is one picture of a row of copies of a character, each frozen at a moment of a clip.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/WindowBackend.h"

namespace br::test {
namespace {

constexpr float kDt = 1 / 60.f;

// One copy in a strip: the state it plays, the parameters the game holds true while it plays,
// and the moment it is frozen at.
struct Pose {
    const char* state;
    std::vector<const char*> parameters;
    float time;
};

// Poses of one state at several moments.
std::vector<Pose> Moments(const char* state, std::vector<const char*> parameters, std::vector<float> times) {
    std::vector<Pose> out;
    for (float t : times)
        out.push_back({state, parameters, t});
    return out;
}

struct Strip {
    const char* file;
    const char* character; // template
    const char* controller;
    std::vector<Pose> poses;
    float spacing = 1.3f;
    float yaw = 90;          // 90: profile, facing right; 180: facing the camera
    float leftMargin = 1.2f; // room for a body lying to the left of its feet
};

void WriteStrip(const Strip& s) {
    RegisterAnimTestTypes();
    RegisterRenderTypes(TypeRegistry::Get());
    World w;
    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    nlohmann::json doc = {{"objects", nlohmann::json::parse(R"([
        { "name": "Sun", "rotation": [48, -35, 0], "components": [ { "type": "Light" } ] },
        { "name": "Settings", "components": [ { "type": "RenderSettings", "fog": false } ] },
        { "name": "Ground", "components": [ { "type": "MeshRenderer", "material": "Grass",
            "shapes": [ { "kind": "plane", "size": [60, 0, 60] } ] } ] } ])")}};
    ASSERT_TRUE(w.data().BuildDocument(doc, "strip", roots, errors)) << errors.front().ToString();
    w.ReplaceSceneInternal("strip", -1, roots);

    // Frame the row from the front, a little above the hips.
    const int pictureWidth = 1600, pictureHeight = 460;
    const float fov = 20,
                width =
                    std::max(s.spacing * static_cast<float>(s.poses.size() - 1) + s.leftMargin + 1.2f, 8.0f);
    float distance = (width / 2) / (std::tan(glm::radians(fov / 2)) * pictureWidth / pictureHeight);
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({width / 2 - s.leftMargin, 1.6f, -distance});
    cam->transform().SetEulerAngles({glm::degrees(std::atan2(0.65f, distance)), 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = fov;

    GameObject* proto = w.Template(s.character);
    ASSERT_NE(proto, nullptr) << s.character;
    struct Copy {
        Animator* animator;
        int layer; // the layer that plays the pose's state
    };
    std::vector<Copy> copies;
    for (size_t i = 0; i < s.poses.size(); ++i) {
        const Pose& pose = s.poses[i];
        GameObject* c =
            w.Instantiate(proto, {s.spacing * static_cast<float>(i), 0, 0}, EulerToQuat({0, s.yaw, 0}));
        c->AddComponent<EventProbe>(); // receives the clip events, as the game's components would
        auto* a = c->AddComponent<Animator>();
        a->controller = s.controller;
        for (const char* p : pose.parameters)
            a->SetBool(p, true);
        a->Play(pose.state);
        copies.push_back({a, a->CurrentState(1) == pose.state ? 1 : 0});
    }
    // Play every copy up to its moment, then freeze it there.
    for (int frame = 0; frame < 300; ++frame) {
        w.Frame(kDt);
        for (size_t i = 0; i < copies.size(); ++i) {
            Animator* a = copies[i].animator;
            if (!a->enabled() || a->StateTime(copies[i].layer) < s.poses[i].time - 1e-4) continue;
            EXPECT_EQ(a->CurrentState(copies[i].layer), s.poses[i].state) << s.file << " copy " << i;
            a->SetEnabled(false);
        }
    }
    WindowOptions options;
    options.width = pictureWidth;
    options.height = pictureHeight;
    options.screenshotPath = std::string(BLADERAIL_TEST_DIR) + "/../docs/images/" + s.file;
    options.frames = 2;
    options.fixedFrameTime = kDt;
    EXPECT_EQ(RunWindowed(w, options), 0);
}

TEST(FrameStrips, DISABLED_Write) {
    std::vector<Pose> captive = Moments("Waiting", {}, {0, 0.4f});
    for (const Pose& p : Moments("SaveMe", {"saveme"}, {0, 0.09f, 0.175f, 0.26f, 0.35f, 0.525f}))
        captive.push_back(p);
    const Strip strips[] = {
        {"anim_player_throw.png", "model_character_player", "player",
         Moments("Throw", {"Throw"}, {0, 0.1f, 0.16f, 0.22f, 0.28f, 0.4f, 0.55f}), 1.3f, 125},
        {"anim_enemy_walk.png", "model_character_enemy", "enemy",
         Moments("Walk", {"IsWalk"}, {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f})},
        {"anim_enemy_attack.png", "model_character_enemy", "enemy",
         Moments("Attack", {"IsAttack"}, {0, 0.25f, 0.45f, 0.53f, 0.6f, 0.8f, 1.0f}), 1.3f, 125},
        {"anim_enemy_getup_back.png", "model_character_enemy", "enemy",
         Moments("GetUpFromBack", {}, {0, 0.5f, 0.9f, 1.3f, 1.8f, 2.2f}), 2.0f, 90, 2.2f},
        {"anim_enemy_getup_belly.png", "model_character_enemy", "enemy",
         Moments("GetUpFromBelly", {}, {0, 0.5f, 1.0f, 1.5f, 1.9f, 2.2f}), 2.0f, 90, 0.6f},
        {"anim_captive_saveme.png", "model_character_captive", "captive", captive, 1.4f, 160},
    };
    for (const Strip& s : strips)
        WriteStrip(s);
}

} // namespace
} // namespace br::test
