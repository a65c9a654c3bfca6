#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WidgetQueries.h"

namespace br::test {
namespace {

using nlohmann::json;

// A 400 x 200 button in the middle of a 540 x 960 window: window pixels (170, 430)-(370, 530).
constexpr glm::vec2 kInside{270, 480}, kOutside{100, 100};

json ButtonObject(const std::string& name, json extra = json::object()) {
    json button = {{"type", "Button"},
                   {"onClick",
                    {{{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 1}},
                     {{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 2}},
                     {{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 3}}}}};
    button.update(extra);
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}}, {{"type", "Image"}}, button}}};
}

class Clicks : public UiTest {
protected:
    void LoadWith(json widgets) {
        widgets.push_back({{"id", "log"}, {"name", "Log"}, {"components", {{{"type", "CallLog"}}}}});
        Load(CanvasWith(widgets));
    }
    std::vector<std::string>& calls() { return Get<CallLog>("Canvas/Log").calls; }
};

TEST_F(Clicks, ClickInsideRunsBindingsInOrderThenListeners) {
    LoadWith({ButtonObject("Play")});
    Get<Button>("Canvas/Play").onClick.AddListener([this] { calls().push_back("listener"); });
    Tap(kOutside);
    EXPECT_TRUE(calls().empty());
    Tap(kInside);
    EXPECT_EQ(calls(), (std::vector<std::string>{"note 1", "note 2", "note 3", "listener"}));
}

TEST_F(Clicks, PressAndReleaseMustBothBeOverTheButton) {
    LoadWith({ButtonObject("Play")});
    Press(kInside);
    Release(kOutside);
    Press(kOutside);
    Release(kInside);
    EXPECT_TRUE(calls().empty());
}

TEST_F(Clicks, UnusableButtonsIgnoreClicks) {
    struct Case {
        const char* what;
        std::function<void(Clicks&)> spoil;
    };
    for (const Case& c : std::vector<Case>{
             {"not interactable", [](Clicks& t) { t.Get<Button>("Canvas/Play").interactable = false; }},
             {"button disabled", [](Clicks& t) { t.Get<Button>("Canvas/Play").SetEnabled(false); }},
             {"object inactive", [](Clicks& t) { t.Find("Canvas/Play").SetActive(false); }},
             {"group not interactable",
              [](Clicks& t) { t.Find("Canvas/Play").AddComponent<CanvasGroup>()->interactable = false; }},
             {"covered by a panel", [](Clicks& t) {
                  t.Load(CanvasWith(
                      {ButtonObject("Play"),
                       {{"name", "Cover"},
                        {"components",
                         {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1920}}}, {{"type", "Image"}}}}},
                       {{"id", "log"}, {"name", "Log"}, {"components", {{{"type", "CallLog"}}}}}}));
              }}}) {
        LoadWith({ButtonObject("Play")});
        c.spoil(*this);
        Tap(kInside);
        EXPECT_TRUE(calls().empty()) << c.what;
    }
}

TEST_F(Clicks, GroupsThatDoNotBlockLetTapsThroughToTheButtonBelow) {
    LoadWith({ButtonObject("Play"),
              {{"name", "Overlay"},
               {"components",
                {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1920}}},
                 {{"type", "Image"}},
                 {{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}}}});
    Tap(kInside);
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Clicks, CanvasesWithAHigherSortingOrderTakeTapsFirst) {
    json doc = CanvasWith(
        {ButtonObject("Play"), {{"id", "log"}, {"name", "Log"}, {"components", {{{"type", "CallLog"}}}}}});
    json cover = {{"name", "Popup"},
                  {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}}},
                  {"children",
                   {{{"name", "Dim"},
                     {"components",
                      {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1920}}}, {{"type", "Image"}}}}}}}};
    // The popup comes first in the scene but sorts above the game canvas.
    doc["objects"].insert(doc["objects"].begin(), cover);
    Load(doc);
    Tap(kInside);
    EXPECT_TRUE(calls().empty());
    Get<Canvas>("Popup").sortingOrder = -1;
    Tap(kInside);
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Clicks, ACanvasInsideAnotherIsPartOfItUnlessTheOuterOneIsOff) {
    json inner = {
        {"name", "Inner"}, {"components", {{{"type", "Canvas"}}}}, {"children", {ButtonObject("Play")}}};
    LoadWith({inner});
    auto hits = [&] { return ui().RaycastAll(kInside).size(); };
    EXPECT_EQ(hits(), 1u) << "met once, through the outer canvas";
    Get<Canvas>("Canvas").SetEnabled(false);
    EXPECT_EQ(hits(), 1u) << "on its own";
    Find("Canvas").SetActive(false);
    EXPECT_EQ(hits(), 0u) << "under an inactive object";
}

TEST_F(Clicks, PressAndReleaseReachHandlersOnTheButtonAndItsParent) {
    json panel = {
        {"name", "Panel"},
        {"components", {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1920}}}, {{"type", "CallLog"}}}},
        {"children",
         {{{"name", "Label"},
           {"components",
            {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}}, {{"type", "Text"}, {"text", "Hi"}}}}}}}};
    LoadWith({panel});
    auto& log = Get<CallLog>("Canvas/Panel").calls;
    Press(kInside);    // the label has no handler: its parent gets the press
    Release(kOutside); // the release goes to whoever took the press
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Clicks, ButtonsShowPressedAndDisabledTints) {
    LoadWith({ButtonObject("Play", {{"pressedColor", "#808080"}, {"disabledColor", "#ffffff40"}})});
    Image& image = Get<Image>("Canvas/Play");
    Press(kInside);
    EXPECT_EQ(image.tint(), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    Release(kInside);
    EXPECT_EQ(image.tint(), Color{});
    Get<Button>("Canvas/Play").interactable = false;
    Frame();
    EXPECT_FLOAT_EQ(image.DrawColor(1).a, 64 / 255.0f);
}

TEST_F(Clicks, ToggleFlipsShowsItsMarksAndPassesTheValue) {
    LoadWith({{{"name", "Music"},
               {"components",
                {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}},
                 {{"type", "Image"}},
                 {{"type", "Toggle"},
                  {"graphic", "Canvas/Music/On"},
                  {"offGraphic", "Canvas/Music/Off"},
                  {"onValueChanged",
                   {{{"target", "#log"}, {"component", "CallLog"}, {"method", "Flag"}},
                    {{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 7}}}}}}},
               {"children",
                {{{"name", "On"}, {"components", {{{"type", "Image"}}}}},
                 {{"name", "Off"}, {"components", {{{"type", "Image"}}}}}}}}});
    Toggle& toggle = Get<Toggle>("Canvas/Music");
    EXPECT_TRUE(toggle.isOn());
    Tap(kInside);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(Get<Image>("Canvas/Music/On").fadeAlpha(), 0);
    EXPECT_EQ(Get<Image>("Canvas/Music/Off").fadeAlpha(), 1);
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true); // no change, no notification
    EXPECT_EQ(calls(), (std::vector<std::string>{"flag off", "note 7"}));
}

TEST_F(Clicks, ProbeTellsWhetherATapWouldReachTheWidget) {
    LoadWith({ButtonObject("Play"),
              ButtonObject("Below"),
              {{"name", "Hidden"},
               {"components",
                {{{"type", "RectTransform"}, {"anchoredPosition", {0, 600}}},
                 {{"type", "Image"}},
                 {{"type", "Button"}},
                 {{"type", "CanvasGroup"}, {"alpha", 0}}}}},
              {{"name", "Away"},
               {"components",
                {{{"type", "RectTransform"}, {"anchoredPosition", {5000, 0}}},
                 {{"type", "Image"}},
                 {{"type", "Button"}}}}}});
    WidgetProbe play = ProbeWidget(*world, Find("Canvas/Play"));
    EXPECT_TRUE(play.visible);
    EXPECT_FALSE(play.interactable); // "Below" is drawn later, on top of it
    EXPECT_EQ(play.centre, glm::vec2(270, 480));
    EXPECT_TRUE(ProbeWidget(*world, Find("Canvas/Below")).interactable);
    EXPECT_FALSE(ProbeWidget(*world, Find("Canvas/Hidden")).visible);
    EXPECT_FALSE(ProbeWidget(*world, Find("Canvas/Away")).visible);
}

} // namespace
} // namespace br::test
