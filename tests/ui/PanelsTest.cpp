// Panels that move: the entrance that keeps a panel untouchable until it is there (on the wall
// clock, slow motion or not), the rating prompt's timing and its closable thank-you card, and
// the win panel's star count.
#include "ShellFixture.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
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
    GameObject* OnCanvas(const std::string& templateName) {
        GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* t = world->Template(templateName);
        EXPECT_TRUE(t) << templateName;
        GameObject* p = t ? world->Instantiate(t, &canvas->transform()) : nullptr;
        Frames(1);
        return p;
    }
    GameObject* RatePrompt() { return OnCanvas("panel_rate_us"); }
};

// The store, settings, daily-reward, roulette and progress-reward panels enter as the cards do:
// small and faint as they open, whole after the entrance. A tap from the first frame on reaches
// the button under it, even one at the card's corner that moves as the card grows.
TEST_F(PanelsTest, ThePanelsEnterAndTakeTapsFromTheirFirstFrame) {
    struct Case {
        const char* panel;
        const char* opened; // the object switched on; empty: the panel itself
        const char* button;
    };
    for (const Case& c : {Case{"panel_knife_store", "", "Close"}, Case{"settings_popup", "", "Close"},
                          Case{"daily_reward", "", "Close"}, Case{"panel_bonus_roulette", "", "GetButton"},
                          Case{"panel_progress_reward", "RewardPanel", "ClaimButton"}}) {
        SCOPED_TRACE(c.panel);
        GameObject* root = OnCanvas(c.panel);
        ASSERT_TRUE(root);
        GameObject* panel = *c.opened ? Find(*root, c.opened) : root;
        ASSERT_TRUE(panel);
        PanelEntrance* entrance = panel->GetComponent<PanelEntrance>();
        ASSERT_TRUE(entrance && entrance->target);
        GameObject* card = entrance->target.Get();
        GameObject* widget = Find(*root, c.button);
        ASSERT_TRUE(widget);
        int clicks = 0;
        widget->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        CanvasGroup* group = panel->GetComponent<CanvasGroup>();
        ASSERT_TRUE(group);
        panel->SetActive(true);
        EXPECT_LT(card->transform().localScale().x, 0.9f);
        EXPECT_LT(group->alpha, 0.5f);
        Frames(static_cast<int>(entrance->duration * 60) + 2);
        EXPECT_TRUE(entrance->entered());
        EXPECT_FLOAT_EQ(card->transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        // Opened again, it enters again, and a tap at once works.
        panel->SetActive(false);
        panel->SetActive(true);
        EXPECT_LT(card->transform().localScale().x, 0.9f);
        WidgetProbe first = ProbeWidget(*world, *widget);
        EXPECT_TRUE(first.visible && first.interactable);
        Tap(*widget);
        EXPECT_EQ(clicks, 1) << "a tap as the panel opens";
        world->Destroy(root->transform().parent() ? &root->transform().parent()->gameObject() : root);
        Frames(1);
    }
}

// The settings card holds its rows whether or not the privacy-choices row is offered: no row
// hangs out of it, and without that row no empty band is left at its bottom.
TEST_F(PanelsTest, TheSettingsCardHoldsItsRowsWithAndWithoutPrivacyChoices) {
    GameObject* popup = OnCanvas("settings_popup");
    ASSERT_TRUE(popup);
    GameObject* body = Find(*popup, "Body");
    GameObject* choices = Find(*popup, "PrivacyChoices");
    ASSERT_TRUE(body && choices);
    popup->SetActive(true);
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "privacy choices offered" : "not offered");
        choices->SetActive(offered);
        Frames(30);
        UiRect card = body->GetComponent<RectTransform>()->ScreenRect();
        float lowest = card.min.y; // window pixels count down: the bottom of the lowest row
        for (const char* row :
             {"Title", "Close", "Music", "Sound", "Vibration", "PrivacyPolicy", "PrivacyChoices"}) {
            GameObject* o = Find(*body, row);
            ASSERT_TRUE(o) << row;
            if (!o->activeInHierarchy()) continue;
            UiRect r = o->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.min.y, card.min.y) << row;
            EXPECT_LE(r.max().y, card.max().y) << row << " hangs out of the card";
            lowest = std::max(lowest, r.max().y);
        }
        EXPECT_LT(card.max().y - lowest, card.size.y * 0.12f) << "an empty band under the rows";
    }
}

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

// The shipped thresholds: a clean level is three stars, up to a quarter missed two, worse one;
// enough head shots make up for a star, never above three.
TEST_F(PanelsTest, TheStarCountWeighsMissesAndHeadShots) {
    GameObject* panel = world->Template("panel_level_complete");
    ASSERT_TRUE(panel);
    GameObject* holder = Find(*panel, "Stars");
    LevelStars* stars = holder ? holder->GetComponent<LevelStars>() : nullptr;
    ASSERT_TRUE(stars);
    struct Case {
        LevelRecord r;
        int stars;
        const char* why;
    };
    for (const Case& c : {
             Case{{6, 0, 0}, 3, "no miss"},
             Case{{0, 0, 0}, 3, "nothing thrown"},
             Case{{3, 1, 0}, 2, "one miss is always allowed"},
             Case{{12, 3, 0}, 2, "a quarter missed"},
             Case{{12, 4, 0}, 1, "more than a quarter missed"},
             Case{{3, 2, 0}, 1, "two of three missed"},
             Case{{6, 1, 3}, 3, "half the knives in heads make up for a miss"},
             Case{{6, 1, 2}, 2, "a third in heads does not"},
             Case{{8, 4, 4}, 2, "head shots lift one star, not two"},
             Case{{2, 1, 1}, 2, "one head hit is not a sharp shooter"},
             Case{{4, 0, 4}, 3, "never above three"},
         })
        EXPECT_EQ(stars->Earned(c.r), c.stars) << c.why << ": " << c.r.thrown << " thrown, " << c.r.missed
                                               << " missed, " << c.r.headHits << " head hits";
}

} // namespace
} // namespace br::test
