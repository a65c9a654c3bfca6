// The scene path: the game's own scenes first, then the added scene folders in order, each scene
// checked by validation under its own path.
#include <gtest/gtest.h>

#include <fstream>

#include "Recorder.h"
#include "TempDir.h"

namespace br::test {
namespace {

namespace fs = std::filesystem;

// An assets folder with one scene of its own ("Main") and two added scene folders.
class SceneFolders : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        fs::create_directories(assets.path() / "scenes");
        std::ofstream(assets.path() / "scenes.json") << R"({"scenes": ["Main"]})";
        Scene(assets.path() / "scenes", "Main", "own");
        // Both folders are still empty at this point. The tests write scene files into them
        // afterwards, so a lookup has to see what is on disk when the scene is loaded.
        world.AddSceneFolder(first.path().string());
        world.AddSceneFolder(second.path().string());
    }
    static void Scene(const fs::path& folder, const std::string& name, const std::string& root) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it. The root name goes in unescaped and must not hold a quote or a
        // backslash.
        std::ofstream(folder / (name + ".json")) << R"({"objects": [{"name": ")" << root << R"("}]})";
    }
    // Scenes of the same name differ only in their root object, so the root's name tells which
    // folder's file was loaded.
    std::string Loaded(const std::string& name) {
        if (!world.LoadSceneImmediate(name)) return "(failed)";
        return world.sceneRoots().empty() ? "(empty)" : world.sceneRoots().front()->name();
    }

    // Declared before world, whose initialiser needs the assets path; members are destroyed in
    // reverse order, so the world goes first.
    TempDir assets{"assets"}, first{"scenes-a"}, second{"scenes-b"};
    World world{assets.path().string()};
};

TEST_F(SceneFolders, TheGamesOwnSceneComesFirstThenTheFoldersInTheOrderAdded) {
    Scene(first.path(), "Main", "first's Main");
    Scene(first.path(), "Showcase", "first's Showcase");
    Scene(second.path(), "Showcase", "second's Showcase");
    Scene(second.path(), "Extra", "second's Extra");
    EXPECT_EQ(Loaded("Main"), "own") << "an added folder never replaces a scene of the game";
    EXPECT_EQ(Loaded("Showcase"), "first's Showcase");
    EXPECT_EQ(Loaded("Extra"), "second's Extra");
    // Extra, loaded last, is the active scene, and scenes.json lists only Main.
    EXPECT_EQ(world.activeSceneBuildIndex(), -1) << "not in the build list";
    LogCapture log;
    EXPECT_EQ(Loaded("Absent"), "(failed)");
    // When no folder has the scene, the error names the path under the game's own scenes folder.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Absent.json: /: cannot open the file"));
    EXPECT_EQ(Loaded("../scenes-a/Showcase"), "(failed)") << "a scene is named, never a path";
    world.AddSceneFolder(first.path().string());
    EXPECT_EQ(world.sceneFolders().size(), 2u) << "a folder added twice is on the path once";
}

TEST_F(SceneFolders, ValidationChecksEverySceneOfTheFoldersUnderItsOwnPath) {
    Scene(first.path(), "Good", "fine");
    std::ofstream(second.path() / "Bad.json")
        << R"({"objects": [{"name": "B", "components": [{"type": "NoSuchType"}]}]})";
    std::ofstream(second.path() / "notes.txt") << "not a scene";
    world.AddSceneFolder((assets.path() / "missing").string());
    std::vector<DataError> errors = world.data().ValidateAll();
    std::vector<std::string> files;
    for (const DataError& e : errors)
        files.push_back(e.file);
    std::string bad = (second.path() / "Bad.json").string();
    std::string missing = (assets.path() / "missing").string();
    // The whole list is compared: Main, Good and notes.txt must give no error, Bad.json exactly
    // one, and the absent folder one under its own path, in the order the folders were added.
    EXPECT_EQ(files, (std::vector<std::string>{bad, missing}));
}

} // namespace
} // namespace br::test
