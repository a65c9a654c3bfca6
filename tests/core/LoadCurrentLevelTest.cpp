// The scene-per-level entry: it loads the build scene stored under "levelno".
#include "core/LoadCurrentLevel.h"
#include "SpineFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace br::test {
namespace {

class LoadCurrentLevelTest : public SpineTest {
protected:
    // The entry on an object that outlives the scene it asks for.
    LoadCurrentLevel* Entry() {
        GameObject* o = world->CreateObject("Entry");
        world->DontDestroyOnLoad(o);
        return o->AddComponent<LoadCurrentLevel>();
    }
};

TEST_F(LoadCurrentLevelTest, AFreshInstallLoadsBuildPositionOne) {
    LoadCurrentLevel* entry = Entry();
    Frames(1); // starts and asks for the scene; it takes over at the end of the frame
    EXPECT_EQ(entry->LevelNo, 1);
    EXPECT_EQ(world->activeSceneName(), world->buildScenes()[1]);
}

TEST_F(LoadCurrentLevelTest, TheStoredPositionIsTheOneAskedFor) {
    PlayerPrefs::SetInt("levelno", 0);
    LoadCurrentLevel* entry = Entry();
    Frames(1);
    EXPECT_EQ(entry->LevelNo, 0);
}

} // namespace
} // namespace br::test
