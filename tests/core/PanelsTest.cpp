/*
 * Checks the interface components on small hand-built objects: switching panels by name, the chain
 * from a button to a panel, which instance holds the shared slot, the delayed claim button and the
 * loading screen. SetUp gives each test a UIManager with eight child panels, all visible.
 * Components that do their work at start need one frame before they are used, and the timed tests
 * stop just before and just after the moment they check.
 */
#include "SpineFixture.h"
#include "core/LoadingScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "ui/ButtonClickHandler.h"
#include "ui/ButtonController.h"
#include "ui/ButtonPanelActivator.h"
#include "ui/DelayActive.h"
#include "ui/PanelManager.h"
#include "ui/UIManager.h"

namespace br::test {
namespace {

class Panels : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        GameObject* o = world->CreateObject("UI");
        ui = o->AddComponent<UIManager>();
        // Pairs each UIManager field with the name of the object put in it. These object names are
        // the tests' own and differ from the names that PanelToActiveDeActive accepts.
        for (auto [field, name] : std::vector<std::pair<Ref<GameObject> UIManager::*, const char*>>{
                 {&UIManager::tapToPlayBtn, "TapToPlay"},
                 {&UIManager::settingPanel, "Settings"},
                 {&UIManager::gamePlayCashBar, "CashBar"},
                 {&UIManager::weaponStore, "Store"},
                 {&UIManager::gamePlayMenuPanel, "Menu"},
                 {&UIManager::rewardPanel, "Daily"},
                 {&UIManager::gamePlayHudPanel, "Hud"},
                 {&UIManager::winPanel, "Win"}}) {
            GameObject* p = world->CreateObject(name, &o->transform());
            ui->*field = p;
        }
    }
    // Looks the panel up among the children of the UI object and uses the result unchecked, so the
    // name must be one that SetUp created.
    bool Shown(const char* name) {
        return ui->gameObject().transform().Find(name)->gameObject().activeSelf();
    }
    UIManager* ui = nullptr;
};

TEST_F(Panels, PanelNamesSwitchExactlyTheirPanel) {
    struct Case {
        const char* name;
        const char* panel; // null: nothing switches
    };
    // Names must match exactly: another case, a trailing space or an empty name switches nothing.
    // WinPanel has a panel in its field but is no accepted name.
    std::vector<Case> cases = {{"InstructionPanel", "TapToPlay"},
                               {"Settings_PopUp", "Settings"},
                               {"Cash_Bar", "CashBar"},
                               {"Weapon_Store", "Store"},
                               {"GamePlay_Menu", "Menu"},
                               {"DailyReward", "Daily"},
                               {"GamePlay_HUD", "Hud"},
                               {"cash_bar", nullptr},
                               {"Cash_Bar ", nullptr},
                               {"", nullptr},
                               {"WinPanel", nullptr}};
    for (const Case& c : cases) {
        ui->PanelToActiveDeActive(c.name, false);
        // All eight panels are checked for each name, so a name that also hid a second panel would
        // fail.
        for (const char* p : {"TapToPlay", "Settings", "CashBar", "Store", "Menu", "Daily", "Hud", "Win"})
            EXPECT_EQ(Shown(p), !(c.panel && std::string(c.panel) == p)) << c.name << " / " << p;
        // Shows the panel again, since the next row expects to start with every panel visible.
        ui->PanelToActiveDeActive(c.name, true);
    }
}

TEST_F(Panels, TheNewestUIManagerHoldsTheSlot) {
    EXPECT_EQ(UIManager::Instance.Get(), ui);
    // The slot changes hands as the component is added, with no frame in between. PanelManager
    // does the opposite and keeps its first instance.
    auto* second = world->CreateObject("UI2")->AddComponent<UIManager>();
    EXPECT_EQ(UIManager::Instance.Get(), second);
}

TEST_F(Panels, ButtonsForwardPanelSwitchesThroughTheClickHandler) {
    GameObject* handlerObj = world->CreateObject("Handler");
    auto* handler = handlerObj->AddComponent<ButtonClickHandler>();
    EventList::Binding toUi;
    toUi.target = &ui->gameObject();
    toUi.component = &TypeInfoOf<UIManager>();
    // The method is found by its text name, so UIManager must have it registered under this exact
    // spelling.
    toUi.method = toUi.component->FindMethod("PanelToActiveDeActive");
    handler->onPanelActivation.AddBinding(toUi, true);
    std::vector<std::string> seen;
    // A second receiver on the same event. The binding proves that the real panel switches, while
    // this one records the name and status that were sent and that they came once.
    handler->onPanelActivation.AddListener(
        [&](const std::string& n, bool s) { seen.push_back(n + (s ? "+" : "-")); });
    GameObject* b = world->CreateObject("StoreButton");
    auto* button = b->AddComponent<Button>();
    auto* act = b->AddComponent<ButtonPanelActivator>();
    act->clickHandler = handler;
    act->panelName = "Weapon_Store";
    // False asks for the panel to be hidden, which is recorded below as a minus sign.
    act->status = false;
    Frames(1); // the activator finds its button when it starts
    button->onClick.Invoke();
    EXPECT_FALSE(Shown("Store"));
    EXPECT_EQ(seen, std::vector<std::string>{"Weapon_Store-"});
}

TEST_F(Panels, PanelManagerHidesItsPanelsWhenTheLevelStarts) {
    GameObject* o = world->CreateObject("Panels");
    auto* pm = o->AddComponent<PanelManager>();
    for (auto field : {&PanelManager::WinPanel, &PanelManager::LosePanel, &PanelManager::InstrPanel})
        pm->*field = world->CreateObject("P", &o->transform());
    Frames(1);
    EXPECT_FALSE(pm->WinPanel->activeSelf());
    EXPECT_FALSE(pm->InstrPanel->activeSelf());
    // The start hid this panel along with the others, so seeing it now shows that the call
    // switched it on.
    pm->LoseFunctions();
    EXPECT_TRUE(pm->LosePanel->activeSelf());
    // The first instance keeps the slot until it is destroyed.
    world->CreateObject("Panels2")->AddComponent<PanelManager>();
    EXPECT_EQ(PanelManager::instance.Get(), pm);
}

TEST_F(Panels, DelayedClaimButtonShowsTwoSecondsAfterEachOpening) {
    GameObject* panel = world->CreateObject("Daily");
    GameObject* claim = world->CreateObject("Claim", &panel->transform());
    claim->SetActive(false);
    // The panel is closed before the component is added, so the two seconds count from the opening
    // below and not from the setup.
    panel->SetActive(false);
    panel->AddComponent<DelayActive>()->ClaimBtn = claim;
    panel->SetActive(true);
    // 119 frames are about 1.98 s and two more make about 2.02 s, one on each side of the delay.
    Frames(119);
    EXPECT_FALSE(claim->activeSelf());
    Frames(2);
    EXPECT_TRUE(claim->activeSelf());
}

TEST_F(Panels, DemonstrationButtonLogsItsLine) {
    GameObject* o = world->CreateObject("Demo");
    auto* button = o->AddComponent<Button>();
    o->AddComponent<ButtonController>()->myClass = o->AddComponent<MyClass>();
    Frames(1);
    // Capturing begins after the start frame, so the line found must come from the click.
    LogCapture log;
    button->onClick.Invoke();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MyFunction called!"));
}

TEST_F(Panels, LoadingLabelRoundsHalfToEven) {
    EXPECT_EQ(LoadingScene::LoadingLabel(0), "Loading... 0%");
    // 12.5 is an exact tie and goes to the even 12, where rounding halves up would give 13. The
    // next case, 13.5, goes to 14 under either rule.
    EXPECT_EQ(LoadingScene::LoadingLabel(0.125f), "Loading... 12%");
    EXPECT_EQ(LoadingScene::LoadingLabel(0.135f), "Loading... 14%");
    EXPECT_EQ(LoadingScene::LoadingLabel(1), "Loading... 100%");
}

TEST_F(Panels, LoadingScreenFillsForItsDisplayTimeThenHandsOver) {
    GameObject* o = world->CreateObject("Loading");
    auto* bar = world->CreateObject("Bar", &o->transform())->AddComponent<Image>();
    auto* text = world->CreateObject("Text", &o->transform())->AddComponent<Text>();
    auto* moving = world->CreateObject("Moving", &o->transform())->AddComponent<RectTransform>();
    moving->anchoredPosition = {-400, 0};
    auto* ls = o->AddComponent<LoadingScene>();
    // Set after the component is added but before the first frame, which is when the loading
    // starts and needs them.
    ls->loadingBar = bar;
    ls->loadingText = text;
    ls->movingImage = moving;
    ls->finalPosition = {400, 0};
    Frames(1, 0.02f); // starts: the first step shows 0 %
    EXPECT_EQ(text->text, "Loading... 0%");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    Frames(75, 0.02f); // 1.5 s later
    // 75 steps of 0.02 s are half of the 3 s display time, so the bar is half full and the image
    // is midway between -400 and 400, at 0.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4);
    EXPECT_EQ(text->text, "Loading... 50%");
    EXPECT_NEAR(moving->anchoredPosition.x, 0, 0.1);
    EXPECT_EQ(world->activeSceneName(), "");
    // 75 + 76 steps make 3.02 s. The one step beyond 3 s absorbs the rounding of the summed times.
    Frames(76, 0.02f); // 3.0 s (within a frame of float time): full, and the play scene takes over at the end
                       // of that frame
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
}

} // namespace
} // namespace br::test
