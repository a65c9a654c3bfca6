// The run's saved data reaches the disk whenever the application leaves the screen or quits, so a
// phone that kills the game in the background keeps what was played.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/store/PlayerPrefs.h"

namespace br::test {
namespace {

TEST(Runtime, SavedDataIsCommittedWhenTheApplicationPausesAndWhenItQuits) {
    TempDir dir("runtime");
    RuntimeOptions options;
    options.dataDir = dir.path().string();
    std::string error;
    auto runtime = Runtime::Create(options, AppHooks{}, error);
    ASSERT_TRUE(runtime) << error;
    World& world = runtime->world();

    PlayerPrefs::SetInt("level", 4);
    world.Frame(1 / 60.f);
    EXPECT_EQ(CommittedInt(dir.path(), "level"), std::nullopt) << "a write waits for a commit";
    world.SetApplicationPaused(true);
    EXPECT_EQ(CommittedInt(dir.path(), "level"), 4) << "sent to the background";
    world.SetApplicationPaused(false);

    PlayerPrefs::SetInt("level", 5);
    world.SetCoveredByFullScreen(true);
    EXPECT_EQ(CommittedInt(dir.path(), "level"), 5) << "covered by a full-screen advert";
    world.SetCoveredByFullScreen(false);

    PlayerPrefs::SetInt("level", 6);
    world.Quit();
    EXPECT_EQ(CommittedInt(dir.path(), "level"), 6) << "on the way out, before the store closes";
}

} // namespace
} // namespace br::test
