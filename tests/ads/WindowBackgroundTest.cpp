// The desktop window goes to the background as a phone's app does: minimising or hiding it pauses
// the game, bringing it back resumes it, and the return shows the app-open advert.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AdsFixture.h"
#include "Display.h"
#include "ads/MaxAdsManager.h"
#include "platform/render/WindowBackend.h"
#include "platform/services/TestAdvertView.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

class Window : public AdsTest {
protected:
    void SetUp() override {
        if (!std::getenv("BLADERAIL_OWN_DISPLAY")) {
            // The focus counts here, and other tests' windows on a shared display would take it:
            // the test runs again in a child on a virtual display of its own.
            const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string self = std::filesystem::canonical("/proc/self/exe").string();
            std::string command = "BLADERAIL_OWN_DISPLAY=1 xvfb-run -a -s '-screen 0 640x1024x24' '" + self +
                                  "' --gtest_filter=" + t->test_suite_name() + "." + t->name();
            childExit = std::system(command.c_str());
            delegated = true;
            return;
        }
        BR_NEEDS_DISPLAY();
        Behave({{"autoClose", false}});
        Firebasecall::firebaseInitialized = true;
        Make<Firebasecall>("Firebasecall");
        Make<MaxAdsManager>("MaxAdsManager");
        Run(1.5); // the app-open advert has loaded
        world->applicationPause.Add([this](bool p) { pauses.push_back(p); });
    }

    // Runs the window: `away` sends it away, `back` brings it back; stops 20 frames after the return.
    // False when the window never went to the background (nothing honours `away` here).
    bool Trip(void (*away)(SDL_Window*), void (*back)(SDL_Window*)) {
        int step = 0, waited = 0, framesBack = 0, calls = 0;
        bool wentAway = false, sentBack = false;
        WindowOptions o;
        o.beforeFrame = [&] {
            SDL_Window* window = SDL_GL_GetCurrentWindow();
            if (++calls > 600) return false; // a minute at most, whatever the desktop does
            if (!window) return true;
            if (++step == 10) away(window);
            if (step < 10) return true;
            if (world->inBackground()) {
                wentAway = true;
                if (++waited == 5) { // about half a second away: no frames then
                    back(window);
                    sentBack = true;
                }
                return true;
            }
            if (!wentAway) return step < 40; // the request went unanswered
            return ++framesBack < 20;
        };
        EXPECT_EQ(RunWindowed(*world, o), 0);
        if (wentAway) {
            EXPECT_TRUE(sentBack);
        }
        return wentAway;
    }

    bool AppOpenShows() {
        for (GameObject* r : world->persistentRoots())
            for (Transform* t : r->transform().children())
                if (auto* v = t->gameObject().GetComponent<TestAdvertView>(); v && !v->rewarded) return true;
        return false;
    }

    std::vector<bool> pauses;
    bool delegated = false;
    int childExit = 0;
};

TEST_F(Window, MinimisingAndRestoringPausesAndResumesAndTheReturnShowsTheAppOpenAdvert) {
    if (delegated) {
        ASSERT_EQ(childExit, 0) << "the run on its own display failed (its output is above)";
        return;
    }
    if (!Trip([](SDL_Window* w) { SDL_MinimizeWindow(w); }, [](SDL_Window* w) { SDL_RestoreWindow(w); })) {
        // Minimising is the window manager's work; under a bare X server nothing answers it.
        std::printf("no window manager minimises windows here: hiding stands in for it\n");
        pauses.clear();
        ASSERT_TRUE(Trip([](SDL_Window* w) { SDL_HideWindow(w); }, [](SDL_Window* w) { SDL_ShowWindow(w); }));
    }
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true})) << "away, back, and behind the app-open advert";
    EXPECT_EQ(Count("mediation", "show_app_open"), 1);
    EXPECT_EQ(Count("cloud", "Max_AppOpenAd_Shown"), 1);
    EXPECT_TRUE(AppOpenShows());
    EXPECT_TRUE(world->coveredByFullScreen()) << "the app-open advert covers the game";
}

} // namespace
} // namespace br::test
