// Models and materials described in data: palettes and bases, mirrored parts, skinned bodies,
// per-renderer material copies, the sky swap, and the faults --validate reports.
#include <algorithm>
#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneData.h"
#include "platform/render/Light.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace br::test {
namespace {

// Checks models and materials read from data by looking at what comes out: mesh vertices and
// bounds, the libraries' error lists, captured log lines and the draw lists of the last frame. The
// data tests read the fixture folder named here, which holds faulty entries on purpose, while the
// frame and game asset tests use the game's own assets. Tests that read a frame set up a
// RenderScene, run Frames and then take lastFrame, so a change to the scene is seen only after
// another Frames call.
const std::string kFixtureAssets = std::string(BLADERAIL_TEST_DIR) + "/platform/render/fixtures/assets";

// Compares the three colour bytes exactly and ignores alpha, so a colour that is off by one does
// not count. A mesh without vertices gives false.
bool HasColour(const Mesh& m, uint8_t r, uint8_t g, uint8_t b) {
    return std::any_of(m.vertices.begin(), m.vertices.end(), [&](const MeshVertex& v) {
        return v.color[0] == r && v.color[1] == g && v.color[2] == b;
    });
}

TEST(Models, VariantKeepsTheBaseShapesWithItsOwnPaletteAndAddsItsShapes) {
    ModelLibrary& models = RenderAssets::For(kFixtureAssets).models();
    std::string error;
    MeshPtr base = models.Get("pawn", error);
    MeshPtr blue = models.Get("pawn_blue", error);
    ASSERT_TRUE(base && blue) << error;
    EXPECT_TRUE(HasColour(*base, 255, 0, 0));
    EXPECT_FALSE(HasColour(*blue, 255, 0, 0));
    EXPECT_TRUE(HasColour(*blue, 0, 0, 255));
    // The variant's shapes come on top of the base's, so its vertex count must be strictly larger;
    // equal counts would mean its additions were lost.
    EXPECT_GT(blue->vertices.size(), base->vertices.size());
    // Bones in order of first use; the mirrored arm adds the right one.
    EXPECT_EQ(base->boneNames, (std::vector<std::string>{"Hips", "Head", "LeftArm", "RightArm"}));
    // boneBounds runs parallel to boneNames, so 2 and 3 are the left and right arm only in the
    // order checked just above.
    const Bounds& left = base->boneBounds[2];
    const Bounds& right = base->boneBounds[3];
    EXPECT_NEAR(left.center().x, -0.1f, 1e-4f);
    EXPECT_NEAR(right.center().x, 0.1f, 1e-4f);
    // The same pointer is expected, not merely an equal mesh: a second Get must not build again.
    EXPECT_EQ(models.Get("pawn", error), base); // built once
}

TEST(Models, FaultsNameTheFileAndWhatIsWrong) {
    std::vector<DataError> errors = RenderAssets::For(kFixtureAssets).models().ValidateAll();
    // Gives the first error of a file, or a placeholder that holds none of the texts searched for
    // below, so a fault that was not reported fails its check.
    auto message = [&](const std::string& file) {
        for (auto& e : errors)
            if (e.file == "models/" + file + ".json") return e.message;
        return std::string("(no error)");
    };
    // Four faulty files are looked up below and four errors are allowed in total, so each file
    // reports exactly one fault and the sound models report none.
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_NE(message("bad_palette").find("no palette colour \"skin\""), std::string::npos)
        << message("bad_palette");
    EXPECT_NE(message("bad_kind").find("shapes/1"), std::string::npos) << message("bad_kind");
    EXPECT_NE(message("bad_kind").find("pyramid"), std::string::npos) << message("bad_kind");
    EXPECT_NE(message("bad_key").find("unknown shape key \"colour\""), std::string::npos)
        << message("bad_key");
    EXPECT_NE(message("bad_base").find("nothing_here"), std::string::npos) << message("bad_base");
}

TEST(Materials, BasesCopyAndFaultsAreReported) {
    MaterialLibrary& m = RenderAssets::For(kFixtureAssets).materials();
    ASSERT_TRUE(m.Get("DarkRed"));
    EXPECT_FLOAT_EQ(m.Get("DarkRed")->gloss, 0.5f); // from its base
    // A channel byte of 128 becomes 128 / 255 = 0.50196; the tolerance of 0.0001 is tight enough
    // to tell that from 0.5.
    EXPECT_NEAR(m.Get("DarkRed")->color.r, 128 / 255.0f, 1e-4f);
    // A sky without its own fog colour takes its horizon.
    EXPECT_EQ(m.Get("Snowy")->fogColor, m.Get("Snowy")->skyHorizon);
    ASSERT_TRUE(m.Get("Striped")->mainTexture);
    EXPECT_EQ(m.Get("Striped")->mainTexture->width, 8);
    EXPECT_TRUE(m.Get("Default"));

    std::vector<std::string> problems;
    // File, path and message are joined into one text, so that a single search can check where a
    // fault is and what it says.
    for (const DataError& e : m.errors())
        problems.push_back(e.file + e.path + ": " + e.message);
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    // One problem for each of the five texts below; a sixth would mean that a sound material is
    // reported too.
    EXPECT_EQ(problems.size(), 5u);
    // The later file is blamed for the double name, and the message points back to the file that
    // defined it first.
    EXPECT_TRUE(
        has("materials/2_faulty.json/Red: material \"Red\" is also defined in materials/1_good.json"));
    EXPECT_TRUE(has("/Typo: unknown material key \"colour\""));
    EXPECT_TRUE(has("/Orphan: base: unknown material \"Missing\""));
    EXPECT_TRUE(has("/BadPattern: texture: unknown texture pattern \"zigzag\""));
    EXPECT_TRUE(has("/NoFile: texture: cannot read image"));
}

// A pawn: root, Hips, Head under Hips, arms under Hips, and a Body drawing the pawn model.
GameObject* Pawn(RenderScene& s) {
    GameObject* root = s.w.CreateObject("Pawn");
    // The names must match the model's bone names, since the renderer finds its bones by them. The
    // bones hang under Hips, beside Body and not below it.
    GameObject* hips = s.w.CreateObject("Hips", &root->transform());
    // Local positions add up along the chain: the head stands at 1 + 0.6 = 1.6 and the arms at 1 +
    // 0.5 = 1.5. The heights expected in the skinned body test rest on these numbers.
    hips->transform().SetLocalPosition({0, 1, 0});
    s.w.CreateObject("Head", &hips->transform())->transform().SetLocalPosition({0, 0.6f, 0});
    s.w.CreateObject("LeftArm", &hips->transform())->transform().SetLocalPosition({-0.2f, 0.5f, 0});
    s.w.CreateObject("RightArm", &hips->transform())->transform().SetLocalPosition({0.2f, 0.5f, 0});
    GameObject* body = s.w.CreateObject("Body", &root->transform());
    body->AddComponent<SkinnedMeshRenderer>()->SetModel("pawn");
    return root;
}

TEST(SkinnedBodies, PartsFollowTheirBonesAndVanishWithThem) {
    RenderScene s(kFixtureAssets);
    GameObject* pawn = Pawn(s);
    auto* body = pawn->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    // Head sphere: bone at 1.6, centre 0.15 above it, 0.15 radius.
    EXPECT_NEAR(body->bounds().max.y, 1.9f, 1e-3f);
    Transform* head = pawn->transform().Find("Hips/Head");
    // The head bone now stands at 1 + 1.6 = 2.6, so the sphere's top is at 2.6 + 0.15 + 0.15 =
    // 2.9. No frame runs in between: bounds must follow the bones' present places.
    head->SetLocalPosition({0, 1.6f, 0});
    EXPECT_NEAR(body->bounds().max.y, 2.9f, 1e-3f);
    pawn->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(body->bounds().center().x, 5, 0.2f);
    // A new model finds its bones again: the blue pawn's hat sits 0.5 above the head bone.
    body->SetModel("pawn_blue");
    // The head bone is still at 2.6 from the step above, which puts the hat's top at 2.6 + 0.5 =
    // 3.1.
    EXPECT_NEAR(body->bounds().max.y, 3.1f, 1e-3f);
    // Both the head sphere and the hat hang on this bone, so the top falls from 3.1 to that of the
    // hips' box once a frame has run.
    s.w.Destroy(&head->gameObject());
    s.Frames(1);
    EXPECT_NEAR(body->bounds().max.y, 1.6f, 1e-3f); // the body box on Hips is the top now
}

TEST(RendererMaterials, OwnCopyChangesOneRendererOnly) {
    RenderScene s;
    MeshRenderer* a = s.Shape("A", "box", {0, 0, 0});
    MeshRenderer* b = s.Shape("B", "box", {2, 0, 0});
    a->SetMaterialName("Paint");
    b->SetMaterialName("Paint");
    ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // Kept by value: a reference into the shared material would change along with it and hide the
    // very fault looked for.
    Color shared = b->sharedMaterial()->color;
    // The first call to material() gives this renderer its own copy, and the texture set next must
    // land in that same copy.
    a->material()->color = {0, 0, 0, 1};
    a->material()->mainTexture = TextureLibrary::White();
    EXPECT_EQ(b->sharedMaterial()->color, shared);
    EXPECT_NE(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->material(), a->material()); // one copy, kept
    a->SetMaterialName("Paint");             // naming the material again shares it again
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

    // The capture must exist before the faulty name is set, or the error would be logged unseen.
    LogCapture log;
    b->SetMaterialName("NoSuchMaterial");
    EXPECT_EQ(b->sharedMaterial()->name, "Default");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown material \"NoSuchMaterial\""));
}

TEST(RenderFrames, SkySwapChangesSkyFogAndSkyLightInTheNextFrame) {
    RenderScene s;
    s.CameraAt({0, 2, -5}, {0, 1, 0});
    auto* settings = s.w.CreateObject("Settings")->AddComponent<RenderSettings>();
    s.Frames(1);
    MaterialPtr day = RenderAssets::ForGame().materials().Get("SkyDay");
    MaterialPtr snow = RenderAssets::ForGame().materials().Get("SkySnow");
    ASSERT_TRUE(day && snow);
    EXPECT_EQ(s.render().lastFrame().lighting.sky, day.get());
    // A copy, because the next frame brings new lighting and the day's fog is still needed for the
    // comparison.
    glm::vec3 dayFog = s.render().lastFrame().lighting.fogColor;
    settings->SetSkyboxName("SkySnow");
    s.Frames(1);
    const FrameLighting& l = s.render().lastFrame().lighting;
    EXPECT_EQ(l.sky, snow.get());
    EXPECT_NE(l.fogColor, dayFog);
    // The frame holds the fog colour squared, channel by channel: 0.5 in the material becomes 0.25
    // here.
    EXPECT_NEAR(l.fogColor.r, snow->fogColor.r * snow->fogColor.r, 1e-4f);
    // With this off the settings' own colour counts instead of the sky's. Pure red is its own
    // square, so it can be compared exactly.
    settings->fogFromSky = false;
    settings->fogColor = {1, 0, 0, 1};
    s.Frames(1);
    EXPECT_EQ(s.render().lastFrame().lighting.fogColor, glm::vec3(1, 0, 0));
}

TEST(RenderFrames, OnlyWhatTheCameraOrTheSunsShadowSeesIsDrawn) {
    RenderScene s;
    s.CameraAt({0, 2, -5}, {0, 1, 0});
    s.w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
    MeshRenderer* seen = s.Shape("Seen", "box", {0, 0.5f, 0});
    MeshRenderer* hidden = s.Shape("Hidden", "box", {0, 0.5f, -60}); // far behind the camera
    MeshRenderer* off = s.Shape("Off", "box", {1, 0.5f, 0});
    off->SetEnabled(false);
    s.Frames(1);
    const FrameData& f = s.render().lastFrame();
    auto drawn = [&](MeshRenderer* r) {
        // Items are matched to a renderer by mesh pointer, and those kept only for their shadow
        // are left out by inView.
        return std::count_if(f.opaque.begin(), f.opaque.end(),
                             [&](const DrawItem& d) { return d.mesh == r->mesh().get() && d.inView; });
    };
    EXPECT_EQ(drawn(seen), 1);
    // A total of one shows that neither the box behind the camera nor the disabled one got into
    // the list, even as a shadow caster.
    EXPECT_EQ(f.opaque.size(), 1u);
    (void)hidden;
    off->SetEnabled(true);
    s.Frames(1);
    EXPECT_EQ(s.render().lastFrame().opaque.size(), 2u);
}

TEST(RenderFrames, ACasterOutsideTheViewCountsOnlyWhenItsShadowCanFallIntoIt) {
    RenderScene s;
    // The tall screen keeps the view narrow. Aside is 10 units ahead of the camera and its nearest
    // side is at x = -14.6, well out to the left.
    s.w.SetScreenSize(540, 960);
    s.CameraAt({0, 2, -5}, {0, 2, 0}); // level, so the side planes stand upright
    s.w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({90, 0, 0}); // overhead
    // The ground's top is at -0.5 + 0.5 = 0. With the sun overhead, the shadow of Above falls
    // straight down to x = 0, z = 5, which is 10 units in front of the camera.
    s.Shape("Ground", "box", {0, -0.5f, 5}, {40, 1, 40});
    MeshRenderer* above =
        s.Shape("Above", "box", {0, 30, 5}, glm::vec3(1.2f)); // its shadow falls into the view
    MeshRenderer* aside =
        s.Shape("Aside", "box", {-15, 0.5f, 5}, glm::vec3(0.8f)); // its shadow stays beside it
    s.Frames(1);
    const FrameData& f = s.render().lastFrame();
    // Gives null for a renderer without an item, which is the expected answer for Aside; Above is
    // asserted before its item is read.
    auto item = [&](MeshRenderer* r) -> const DrawItem* {
        for (const DrawItem& d : f.opaque)
            if (d.mesh == r->mesh().get()) return &d;
        return nullptr;
    };
    ASSERT_TRUE(item(above));
    // In the list but not in view: the item is there for the shadow map alone.
    EXPECT_FALSE(item(above)->inView);
    EXPECT_TRUE(item(above)->castShadows);
    EXPECT_FALSE(item(aside));
}

TEST(GameAssets, EveryModelMaterialAndModelTemplateLoads) {
    RenderAssets& assets = RenderAssets::ForGame();
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(assets.materials().errors().empty()) << assets.materials().errors().front().ToString();
    std::vector<DataError> errors = assets.models().ValidateAll();
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    // Characters resolve every bone their body names; knives are about 0.32 m long.
    RenderScene s;
    // Set up before the characters are made, so that a missing bone warned about while any of the
    // three is built or measured is found after the loop.
    LogCapture log;
    for (const char* t :
         {"model_character_player", "model_character_enemy", "model_character_civilian_female1"}) {
        GameObject* c = s.w.Instantiate(s.w.Template(t));
        ASSERT_TRUE(c) << t;
        auto* body = c->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_TRUE(body) << t;
        Bounds b = body->bounds();
        EXPECT_NEAR(b.max.y, 1.8f, 0.05f) << t;
        EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << t;
    }
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "no bone"));
    for (int i = 0; i < 9; ++i) {
        // Measured on the template itself, without making an instance.
        GameObject* k = s.w.Template("model_knife_" + std::to_string(i));
        ASSERT_TRUE(k);
        Bounds b = k->GetComponent<MeshRenderer>()->bounds();
        EXPECT_NEAR(b.size().z, 0.32f, 0.03f) << "knife " << i;
        // A knife of 0.32 m centred on its origin would reach only 0.16, so passing 0.17 means
        // that the longer part lies towards +Z.
        EXPECT_GT(b.max.z, 0.17f) << "knife " << i << " points along +Z";
    }
}

} // namespace
} // namespace br::test
