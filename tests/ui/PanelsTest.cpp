// Panels that move: the entrance that keeps a panel untouchable until it is there (on the wall
// clock, slow motion or not), the rating prompt's timing and its closable thank-you card, and
// the win panel's star count.
#include "ShellFixture.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetQueries.h"
#include "ui/LevelStars.h"
#include "ui/PanelEntrance.h"
#include "ui/RateusHandler.h"

namespace br::test {
namespace {

class PanelsTest : public ShellTest {
protected:
    GameObject* RatePrompt() {
        GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* t = world->Template("panel_rate_us");
        EXPECT_TRUE(t);
        GameObject* p = world->Instantiate(t, &canvas->transform());
        Frames(1);
        return p;
    }
};

// The star panel opens with the win panel but waits for the win panel's entrance before it
// appears and takes taps; the wait is wall-clock time, so slow motion does not stretch it.
TEST_F(PanelsTest, TheStarPanelWaitsForTheWinPanelsEntranceOnTheWallClock) {
    GameObject* prompt = RatePrompt();
    GameObject* stars = Find(*prompt, "StarPanel");
    PanelEntrance* entrance = stars->GetComponent<PanelEntrance>();
    ASSERT_TRUE(entrance);
    world->time().timeScale = 0.25f;
    stars->SetActive(true);
    Frames(1);
    EXPECT_FALSE(ProbeWidget(*world, *Find(*stars, "Star5")).visible)
        << "not in the win panel's first moment";
    EXPECT_FALSE(ProbeWidget(*world, *Find(*stars, "Star5")).interactable);
    Frames(static_cast<int>((entrance->delay + entrance->duration) * 60) + 2);
    EXPECT_TRUE(entrance->entered());
    EXPECT_TRUE(ProbeWidget(*world, *Find(*stars, "Star5")).interactable);
    world->time().timeScale = 1;
}

// Five stars swap the stars for the thank-you card; the card can be closed, and "rate now"
// always does something: it closes the card as well as asking for the store's review.
TEST_F(PanelsTest, TheThankYouCardClosesByItsCrossAndByRateNow) {
    for (const char* button : {"CloseButton", "RateButton"}) {
        SCOPED_TRACE(button);
        GameObject* prompt = RatePrompt();
        GameObject* stars = Find(*prompt, "StarPanel");
        GameObject* thanks = Find(*prompt, "GooglePanel");
        stars->SetActive(true);
        Frames(90);
        Tap(*Find(*stars, "Star5"));
        EXPECT_FALSE(stars->activeSelf());
        ASSERT_TRUE(thanks->activeSelf());
        Frames(240); // past its entrance and any review dialogue of the stand-in
        EXPECT_TRUE(ProbeWidget(*world, *Find(*thanks, button)).interactable);
        Tap(*Find(*thanks, button));
        EXPECT_FALSE(thanks->activeSelf());
        world->Destroy(prompt);
        Frames(1);
    }
}

TEST(LevelStarsTest, TheCountFollowsTheKnivesThatMissed) {
    struct Case {
        int thrown, missed, stars;
    };
    for (Case c :
         {Case{6, 0, 3}, Case{0, 0, 3}, Case{4, 1, 2}, Case{12, 3, 2}, Case{12, 4, 1}, Case{3, 2, 1}})
        EXPECT_EQ(LevelStars::Earned(c.thrown, c.missed), c.stars)
            << c.thrown << " thrown, " << c.missed << " missed";
}

} // namespace
} // namespace br::test
