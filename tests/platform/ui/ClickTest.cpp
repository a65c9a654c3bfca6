/*
 * Loads small scenes from JSON, presses and releases at fixed window points, and checks what
 * reached the widgets. Most tests wire a button or toggle to a CallLog component through the
 * scene's own bindings, so the log's entries and their order show which clicks arrived. Scene
 * order and canvas sorting decide who is on top, and opacity groups decide who may react. Tests
 * that read a look which follows from the state of a widget or its groups run a frame first, since
 * that look is worked out once a frame.
 */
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

// The three bindings pass 1, 2 and 3 to the same method, so one accepted click leaves three
// entries and their order can be checked.
json ButtonObject(const std::string& name, json extra = json::object()) {
    json button = {{"type", "Button"},
                   {"onClick",
                    {{{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 1}},
                     {{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 2}},
                     {{"target", "#log"}, {"component", "CallLog"}, {"method", "Note"}, {"arg", 3}}}}};
    // The merge comes after the defaults, so a key in `extra` adds to the button or replaces what
    // is set above, onClick included.
    button.update(extra);
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}}, {{"type", "Image"}}, button}}};
}

class Clicks : public UiTest {
protected:
    // `widgets` is taken by value, so adding the log does not change the caller's scene. The
    // bindings find the log by its id through "#log", and it has no image that could cover the
    // button.
    void LoadWith(json widgets) {
        widgets.push_back({{"id", "log"}, {"name", "Log"}, {"components", {{{"type", "CallLog"}}}}});
        Load(CanvasWith(widgets));
    }
    // Looks the log up afresh at each call, so it also works after a test has loaded a second
    // scene and the first log is gone.
    std::vector<std::string>& calls() { return Get<CallLog>("Canvas/Log").calls; }
};

TEST_F(Clicks, ClickInsideRunsBindingsInOrderThenListeners) {
    LoadWith({ButtonObject("Play")});
    // Added at run time, after the bindings were loaded, and expected to run after them.
    Get<Button>("Canvas/Play").onClick.AddListener([this] { calls().push_back("listener"); });
    Tap(kOutside);
    EXPECT_TRUE(calls().empty());
    Tap(kInside);
    EXPECT_EQ(calls(), (std::vector<std::string>{"note 1", "note 2", "note 3", "listener"}));
}

TEST_F(Clicks, PressAndReleaseMustBothBeOverTheButton) {
    LoadWith({ButtonObject("Play")});
    // Both halves are needed: first a press that slides off the button, then one that slides onto
    // it. Neither may count as a click.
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
                  // This case replaces the whole scene, because the cover has to come after the
                  // button to lie on top of it. The log is listed again since calls() reads it
                  // from the new scene.
                  t.Load(CanvasWith(
                      {ButtonObject("Play"),
                       {{"name", "Cover"},
                        {"components",
                         {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1920}}}, {{"type", "Image"}}}}},
                       {{"id", "log"}, {"name", "Log"}, {"components", {{{"type", "CallLog"}}}}}}));
              }}}) {
        // Reloading for each case gives an unspoiled button and an empty log, so one case cannot
        // hide the failure of another.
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
    // Three entries, one for each binding, mean exactly one click went through.
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Clicks, CanvasesWithAHigherSortingOrderTakeTapsFirst) {
    // The document is built here and not by LoadWith because the popup must be a second root
    // object, outside the game canvas.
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
    // The order is changed on the loaded scene without a reload, so it has to be read when the tap
    // comes. At -1 the popup falls below the game canvas and the button gets its click.
    Get<Canvas>("Popup").sortingOrder = -1;
    Tap(kInside);
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Clicks, ACanvasInsideAnotherIsPartOfItUnlessTheOuterOneIsOff) {
    json inner = {
        {"name", "Inner"}, {"components", {{{"type", "Canvas"}}}}, {"children", {ButtonObject("Play")}}};
    LoadWith({inner});
    // Casts again at each call, so the same lambda can be used after each change to the canvases.
    auto hits = [&] { return ui().RaycastAll(kInside).size(); };
    EXPECT_EQ(hits(), 1u) << "met once, through the outer canvas";
    // This turns off the canvas component alone; its object stays active, so the inner canvas can
    // take over. Deactivating the object, as done next, takes the children with it.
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
    // The log sits on the panel, not on the label that is hit, so an entry proves that the event
    // climbed to the parent.
    auto& log = Get<CallLog>("Canvas/Panel").calls;
    Press(kInside);    // the label has no handler: its parent gets the press
    Release(kOutside); // the release goes to whoever took the press
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Clicks, ButtonsShowPressedAndDisabledTints) {
    LoadWith({ButtonObject("Play", {{"pressedColor", "#808080"}, {"disabledColor", "#ffffff40"}})});
    Image& image = Get<Image>("Canvas/Play");
    Press(kInside);
    // Hex 80 is 128, so each channel is 128 / 255, and alpha is 1 because the colour string gives
    // none.
    EXPECT_EQ(image.tint(), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    Release(kInside);
    EXPECT_EQ(image.tint(), Color{});
    Get<Button>("Canvas/Play").interactable = false;
    Frame();
    // The last two hex digits, 40, are an alpha of 64 out of 255, about 0.25. The frame before
    // this is needed because changing `interactable` just sets a field.
    EXPECT_FLOAT_EQ(image.DrawColor(1).a, 64 / 255.0f);
}

// Nothing is drawn here, yet each frame gives a button the look its opacity groups allow: the
// groups from the drawn canvas down to it, the later ones of an object after the earlier, one
// that ignores the groups above starting afresh.
TEST_F(Clicks, ButtonsLookDisabledUnderGroupsThatAreNotInteractable) {
    struct Case {
        const char* what;
        std::function<void(Clicks&)> arrange;
        bool disabled;
    };
    // Adds a group to the object at `path`. Calling it twice on one object adds two groups in that
    // order, which the cases about order on one object depend on.
    auto group = [](Clicks& t, const std::string& path, bool interactable, bool fresh = false) {
        CanvasGroup* g = t.Find(path).AddComponent<CanvasGroup>();
        g->interactable = interactable;
        g->ignoreParentGroups = fresh;
        return g;
    };
    for (const Case& c : std::vector<Case>{
             {"no group", [](Clicks&) {}, false},
             {"a group above", [&](Clicks& t) { group(t, "Canvas/Panel", false); }, true},
             {"a group on the canvas", [&](Clicks& t) { group(t, "Canvas", false); }, true},
             {"a group that is off", [&](Clicks& t) { group(t, "Canvas/Panel", false)->SetEnabled(false); },
              false},
             {"a fresh start below it",
              [&](Clicks& t) { group(t, "Canvas/Panel", false), group(t, "Canvas/Panel/Play", true, true); },
              false},
             {"a fresh start after it on one object",
              [&](Clicks& t) { group(t, "Canvas/Panel", false), group(t, "Canvas/Panel", true, true); },
              false},
             {"a fresh start before it on one object",
              [&](Clicks& t) { group(t, "Canvas/Panel", true, true), group(t, "Canvas/Panel", false); },
              true},
             {"through a canvas inside the drawn one",
              [&](Clicks& t) { group(t, "Canvas", false), t.Find("Canvas/Panel").AddComponent<Canvas>(); },
              true},
             {"above the drawn canvas",
              [&](Clicks& t) {
                  // With the outer canvas switched off, the one on the panel is the drawn canvas.
                  // The group on "Canvas" then lies above where the walk starts and does not
                  // count, so the button looks normal.
                  group(t, "Canvas", false);
                  t.Get<Canvas>("Canvas").SetEnabled(false);
                  t.Find("Canvas/Panel").AddComponent<Canvas>();
              },
              false}}) {
        SCOPED_TRACE(c.what);
        json panel = {{"name", "Panel"},
                      {"components", {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1920}}}}},
                      {"children", {ButtonObject("Play", {{"disabledColor", "#ffffff40"}})}}};
        LoadWith({panel});
        // Runs after loading, because the cases add components to objects that must exist already.
        c.arrange(*this);
        Frame();
        Image& image = Get<Image>("Canvas/Panel/Play");
        EXPECT_FLOAT_EQ(image.DrawColor(1).a, c.disabled ? 64 / 255.0f : 1);
        // The look follows the group back the next frame.
        for (CanvasGroup* g : Find("Canvas/Panel").GetComponents<CanvasGroup>())
            g->interactable = true;
        // Allowing the groups on both objects covers every case, since no case puts one that
        // forbids anywhere else. Where there are none the loops do nothing and the look must
        // simply stay normal.
        for (CanvasGroup* g : Find("Canvas").GetComponents<CanvasGroup>())
            g->interactable = true;
        Frame();
        EXPECT_FLOAT_EQ(image.DrawColor(1).a, 1);
    }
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
    // The scene gives no starting state, so the toggle begins switched on.
    EXPECT_TRUE(toggle.isOn());
    Tap(kInside);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(Get<Image>("Canvas/Music/On").fadeAlpha(), 0);
    EXPECT_EQ(Get<Image>("Canvas/Music/Off").fadeAlpha(), 1);
    // Puts the toggle back on silently. The next call then asks for the state it already has, so
    // neither of them may add to the log.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true); // no change, no notification
    // Both entries come from the single tap. Flag has no "arg" in its binding and receives the new
    // value, while Note gets its fixed 7 whatever the value is.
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
    // "Play" and "Below" fill the same rectangle, so visibility and being reachable give different
    // answers for "Play". "Hidden" is 600 units above the centre, still within the canvas's half
    // height of 960, so its zero alpha alone hides it. "Away" is 5000 units to the side, far past
    // the half width of 540.
    WidgetProbe play = ProbeWidget(*world, Find("Canvas/Play"));
    EXPECT_TRUE(play.visible);
    EXPECT_FALSE(play.interactable); // "Below" is drawn later, on top of it
    EXPECT_EQ(play.centre, glm::vec2(270, 480));
    EXPECT_TRUE(ProbeWidget(*world, Find("Canvas/Below")).interactable);
    EXPECT_FALSE(ProbeWidget(*world, Find("Canvas/Hidden")).visible);
    EXPECT_FALSE(ProbeWidget(*world, Find("Canvas/Away")).visible);

    // One prober walking the interface once answers for each as a probe of its own does.
    WidgetProber prober(*world);
    // The names are asked for in another order than the scene has them, so the prober cannot
    // depend on being asked in drawing order.
    for (const char* name : {"Below", "Play", "Hidden", "Away"}) {
        GameObject& o = Find(std::string("Canvas/") + name);
        WidgetProbe one = ProbeWidget(*world, o), scanned = prober.Probe(o);
        EXPECT_EQ(scanned.visible, one.visible) << name;
        EXPECT_EQ(scanned.interactable, one.interactable) << name;
        EXPECT_EQ(scanned.centre, one.centre) << name;
    }
}

} // namespace
} // namespace br::test
