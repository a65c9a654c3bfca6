// --validate names every model and material that a renderer in the data asks for and that does not
// exist, with the file, before any frame would draw it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "platform/engine/SceneData.h"

namespace br::test {
namespace {

namespace fs = std::filesystem;

TEST(ValidateNames, UnknownModelsAndMaterialsOfRenderersAreDataErrors) {
    RenderScene registered; // registers the render types and their checks
    std::string pattern = (fs::temp_directory_path() / "bladerail-names-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    fs::path dir = pattern;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "scenes.json") << R"({"scenes": ["Main"]})";
    std::ofstream(dir / "scenes/Main.json")
        << R"({"objects": [{"name": "Good", "components": [{"type": "MeshRenderer", "shapes": [{"kind": "box"}]}]},
                           {"name": "Lamp", "components": [{"type": "MeshRenderer", "model": "no_such_model"}]}]})";
    std::ofstream(dir / "templates/crate.json")
        << R"({"name": "Crate", "components": [{"type": "MeshRenderer", "shapes": [{"kind": "box"}], "material": "NoSuchMaterial"}]})";

    World w(dir.string());
    std::vector<DataError> errors = w.data().ValidateAll();
    auto says = [&](const std::string& file, const std::string& what) {
        for (auto& e : errors)
            if (e.file == file && e.message.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(says("scenes/Main.json", "Lamp (MeshRenderer): unknown model \"no_such_model\""));
    EXPECT_TRUE(says("templates/crate.json", "Crate (MeshRenderer): unknown material \"NoSuchMaterial\""));
    EXPECT_FALSE(says("scenes/Main.json", "Good"));
    fs::remove_all(dir);
}

} // namespace
} // namespace br::test
