#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/app/ObjectPath.h"
#include "platform/engine/EventList.h"
#include "platform/engine/EventListCodec.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

using nlohmann::json;

class Bumper : public Component {
public:
    int total = 0;
    static void Register(TypeBuilder<Bumper>& t) {
        t.Field("total", &Bumper::total);
        t.Method("Bump", &Bumper::Bump);
    }
    void Bump(int n) {
        total += n;
        if (journal) journal->Add("bump " + std::to_string(n));
    }
};

// A button-like holder of a scene-configurable event.
class Button : public Component {
public:
    EventList onClick;
    static void Register(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }
};

// Takes every argument kind at once, and one name in two forms.
class Mixer : public Component {
public:
    static void Register(TypeBuilder<Mixer>& t) {
        t.Method("Mix", &Mixer::Mix);
        t.Method("Pick", static_cast<void (Mixer::*)(int)>(&Mixer::Pick));
        t.Method("Pick", static_cast<void (Mixer::*)(const std::string&, bool)>(&Mixer::Pick));
    }
    void Mix(const std::string& s, int n, float f, bool b, GameObject* o, Recorder* r) {
        if (journal)
            journal->Add("mix " + s + " " + std::to_string(n) + " " + std::to_string(f) +
                         (b ? " yes " : " no ") + (o ? o->name() : "none") + " " + (r ? r->Name() : "none"));
    }
    void Pick(int n) {
        if (journal) journal->Add("pick " + std::to_string(n));
    }
    void Pick(const std::string& s, bool b) {
        if (journal) journal->Add("pick " + s + (b ? "+" : "-"));
    }
};

class Data : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The fixture's "Quiet" bindings call Bump: give Quiet's registered name to a type with it.
        TypeRegistry::Get().Add<Bumper>("Bumper");
        TypeRegistry::Get().Add<Button>("Button");
        TypeRegistry::Get().Add<Mixer>("Mixer");
        journal = &j;
    }
    void TearDown() override { journal = nullptr; }
    std::vector<DataError> Build(const json& doc) {
        std::vector<DataError> errors;
        std::vector<GameObject*> roots;
        if (w.data().BuildDocument(doc, "test.json", roots, errors))
            w.ReplaceSceneInternal("Test", -1, roots);
        return errors;
    }
    Journal j;
    World w{FixtureAssets()};
};

TEST_F(Data, TemplateCopiesRemapInternalReferencesAndKeepOutsideOnes) {
    GameObject* anchor = w.CreateObject("Anchor");
    GameObject* proto = w.Template("pair");
    ASSERT_NE(proto, nullptr);
    // Point the template at an outside object: the copy must keep pointing there.
    proto->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->friends.push_back(
        Ref<GameObject>(anchor));
    GameObject* a = w.Instantiate(proto, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    GameObject* b = w.Instantiate(proto);
    GameObject* aTip = &a->transform().GetChild(0)->gameObject();
    auto* ra = a->GetComponent<Recorder>();
    auto* rtip = aTip->GetComponent<Recorder>();
    EXPECT_EQ(ra->buddy.Get(), aTip);
    EXPECT_EQ(ra->friends[0].Get(), aTip);
    EXPECT_EQ(ra->friends[1].Get(), a);
    EXPECT_EQ(rtip->buddy.Get(), a);
    EXPECT_EQ(rtip->friends[0].Get(), anchor);
    EXPECT_NE(b->GetComponent<Recorder>()->buddy.Get(), aTip);
    EXPECT_NE(a, proto);
    EXPECT_FLOAT_EQ(aTip->transform().position().z, 1);
    EXPECT_FLOAT_EQ(aTip->transform().position().x, 1);
    // The template itself never gets moments; copies do, at once.
    EXPECT_EQ(j.Only("Awake").size(), 4u);
}

TEST_F(Data, SceneDataBuildsTemplateCopiesWithOverridesAndBindings) {
    ASSERT_TRUE(w.LoadSceneImmediate("Refs")) << "fixture scene should load";
    GameObject* copy = &w.sceneRoots()[1]->transform().gameObject();
    ASSERT_EQ(copy->name(), "Copy");
    auto* rec = copy->GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "pair"); // from the template
    EXPECT_EQ(rec->ticks, 3);      // overridden in the scene
    EXPECT_EQ(copy->GetComponents<Recorder>().size(), 1u);
    GameObject* tip = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(tip->tag(), "Weapon");
    EXPECT_EQ(tip->GetComponent<Bumper>(), nullptr);
    EXPECT_EQ(tip->GetComponent<Quiet>()->value, 2);
    ASSERT_NE(tip->transform().Find("Gem"), nullptr) << "overrides can add children below a copied node";
    EXPECT_EQ(rec->buddy.Get(), tip);

    auto* button = w.sceneRoots()[3]->GetComponent<Button>();
    j.lines.clear();
    button->onClick.AddListener([&] { j.Add("listener"); });
    button->onClick.Invoke();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"bump 2", "pair:Ping", "listener"}));
}

TEST_F(Data, ContentBuiltOnActivationIsMadeThenAndReferencesIntoItFollowTheCopy) {
    json manager = {
        {"name", "Manager"},
        {"components",
         {{{"type", "Recorder"},
           {"label", "manager"},
           {"buddy", "Stage/Level/Spot"},
           {"friends", {"Stage/Level", "Stage/Level/Path"}}},
          {{"type", "Button"},
           {"onClick", {{{"target", "Stage/Level/Path"}, {"component", "Recorder"}, {"method", "Ping"}}}}}}}};
    json scene = {{"objects", {{{"template", "stage"}}, manager}}};
    ASSERT_TRUE(Build(scene).empty());
    GameObject* level = &w.sceneRoots()[0]->transform().Find("Level")->gameObject();
    auto* rec = w.sceneRoots()[1]->GetComponent<Recorder>();
    auto* button = w.sceneRoots()[1]->GetComponent<Button>();
    // Not made yet: the shell and its own components only; references into it read empty.
    EXPECT_TRUE(level->contentPending());
    EXPECT_EQ(level->transform().childCount(), 0);
    ASSERT_NE(level->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(rec->friends[0].Get(), level);
    EXPECT_EQ(rec->buddy.Get(), nullptr);
    EXPECT_EQ(rec->friends[1].Get(), nullptr);
    button->onClick.Invoke();
    EXPECT_TRUE(j.Only("Ping").empty()) << "a binding into content not made is skipped";

    w.Frame(1 / 60.0);
    j.lines.clear();
    level->SetActive(true);
    ASSERT_EQ(level->transform().childCount(), 2);
    GameObject* path = &level->transform().GetChild(0)->gameObject();
    GameObject* spot = &level->transform().GetChild(1)->gameObject();
    EXPECT_EQ(spot->name(), "Spot");
    EXPECT_EQ(rec->buddy.Get(), spot);
    EXPECT_EQ(rec->friends[1].Get(), path);
    EXPECT_EQ(path->GetComponent<Recorder>()->buddy.Get(), spot) << "references inside the content";
    EXPECT_EQ(spot->GetComponent<Recorder>()->buddy.Get(), level) << "and to its own root";
    EXPECT_EQ(j.Only("Awake"), (std::vector<std::string>{"level:Awake", "path:Awake", "spot:Awake"}));
    button->onClick.Invoke();
    EXPECT_EQ(j.Only("Ping"), (std::vector<std::string>{"path:Ping"}));

    // The content runs in its place in the scene order, not after everything made before it.
    w.Frame(1 / 60.0);
    j.lines.clear();
    w.Frame(1 / 60.0);
    EXPECT_EQ(j.Only("Update"), (std::vector<std::string>{"before:Update", "level:Update", "path:Update",
                                                          "spot:Update", "after:Update", "manager:Update"}));
    // The template keeps its content for the next copy, which again waits for its activation.
    EXPECT_EQ(w.Template("stage")->transform().Find("Level")->childCount(), 2);
    ASSERT_TRUE(Build(scene).empty());
    EXPECT_TRUE(w.sceneRoots()[0]->transform().Find("Level")->gameObject().contentPending());

    // An argument holds an object itself, which such content does not have yet: a fault in the data.
    json mix = {{"objects",
                 {{{"template", "stage"}},
                  {{"name", "M"},
                   {"components",
                    {{{"type", "Button"},
                      {"onClick",
                       {{{"target", "M"},
                         {"component", "Mixer"},
                         {"method", "Mix"},
                         {"args", {"s", 1, 1.0, true, "Stage/Level/Path", nullptr}}}}}},
                     {{"type", "Mixer"}}}}}}}};
    std::vector<DataError> errors = Build(mix);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("made only when its content is activated"), std::string::npos)
        << errors[0].ToString();
}

TEST_F(Data, BadDataIsReportedWithFileAndJsonPath) {
    struct Case {
        json doc;
        std::string path;
        std::string message;
    };
    std::vector<Case> cases = {
        {{{"objects", {{{"name", "A"}, {"components", {{{"type", "NoSuchType"}}}}}}}},
         "/objects/0/components/0/type",
         "unknown component type \"NoSuchType\""},
        {{{"objects", {{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"nope", 1}}}}}}}},
         "/objects/0/components/0/nope",
         "unknown field \"nope\" on Recorder"},
        {{{"objects", {{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"ticks", "three"}}}}}}}},
         "/objects/0/components/0/ticks",
         "expected an integer"},
        {{{"objects",
           {{{"name", "A"},
             {"children", {{{"components", {{{"type", "Recorder"}, {"buddy", "#ghost"}}}}}}}}}}},
         "/objects/0/children/0/components/0/buddy",
         "dangling reference \"#ghost\""},
        {{{"objects",
           {{{"name", "A"},
             {"components",
              {{{"type", "Button"},
                {"onClick", {{{"target", "A"}, {"component", "Button"}, {"method", "Explode"}}}}}}}}}}},
         "/objects/0/components/0/onClick",
         "unknown method \"Explode\" on Button"},
        {{{"objects", {{{"name", "A"}, {"positon", {0, 0, 0}}}}}}, "/objects/0/positon", "unknown key"},
        {{{"objects", {{{"template", "missing"}}}}}, "/objects/0/template", "unknown or faulty template"},
        {{{"objects", {{{"name", "A"}, {"rotation", {1, 2}}}}}}, "/objects/0/rotation", "Euler degrees"},
    };
    for (const Case& c : cases) {
        LogCapture quiet;
        auto errors = Build(c.doc);
        ASSERT_EQ(errors.size(), 1u) << c.doc.dump();
        EXPECT_EQ(errors[0].file, "test.json");
        EXPECT_EQ(errors[0].path, c.path) << c.doc.dump();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
        EXPECT_TRUE(w.sceneRoots().empty()) << "a faulty document builds nothing";
    }
}

TEST_F(Data, BindingsCallMethodsOfAnyArityAndPickTheFormTheArgumentsFit) {
    json doc = {{"objects",
                 {{{"name", "M"}, {"id", "m"}, {"components", {{{"type", "Mixer"}}}}},
                  {{"name", "R"}, {"id", "r"}, {"components", {{{"type", "Recorder"}, {"label", "rec"}}}}},
                  {{"name", "B"},
                   {"components",
                    {{{"type", "Button"},
                      {"onClick",
                       {{{"target", "#m"},
                         {"component", "Mixer"},
                         {"method", "Mix"},
                         {"args", {"hi", 3, 0.5, true, "#r", "#r"}}},
                        {{"target", "#m"}, {"component", "Mixer"}, {"method", "Pick"}, {"arg", 4}},
                        {{"target", "#m"},
                         {"component", "Mixer"},
                         {"method", "Pick"},
                         {"args", {"Cash_Bar", false}}}}}}}}}}}};
    ASSERT_TRUE(Build(doc).empty());
    auto* button = w.sceneRoots()[2]->GetComponent<Button>();
    j.lines.clear();
    button->onClick.Invoke();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"mix hi 3 0.500000 yes R rec", "pick 4", "pick Cash_Bar-"}));
    // Written back out as given.
    json out = FieldCodec<EventList>::Get(button->onClick);
    EXPECT_EQ(out[0]["args"], json({"hi", 3, 0.5, true, "#r", "#r"}));
    EXPECT_EQ(out[1]["arg"], 4);

    struct Case {
        json binding;
        std::string message;
    };
    std::vector<Case> cases = {
        {{{"method", "Mix"}, {"args", {"hi", 3}}},
         "takes 6 arguments (string, int, float, bool, object, object)"},
        {{{"method", "Mix"}, {"args", {"hi", 3, 0.5, 1, "#r", "#r"}}},
         "argument 4: expected a bool argument, got 1"},
        {{{"method", "Pick"}, {"args", {"x", 2}}}, "expected a bool argument"},
        {{{"method", "Pick"}}, "takes one int argument"},
        {{{"method", "Mix"}, {"arg", "hi"}, {"args", {"hi"}}}, "not both"},
    };
    for (const Case& c : cases) {
        json b = c.binding;
        b["target"] = "#m";
        b["component"] = "Mixer";
        json bad = {{"objects",
                     {{{"name", "M"}, {"id", "m"}, {"components", {{{"type", "Mixer"}}}}},
                      {{"name", "B"}, {"components", {{{"type", "Button"}, {"onClick", {b}}}}}}}}};
        LogCapture quiet;
        auto errors = Build(bad);
        ASSERT_EQ(errors.size(), 1u) << b.dump();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(Data, BrokenFilesNeverCrashAndNameTheFile) {
    std::vector<DataError> errors;
    std::vector<GameObject*> roots;
    EXPECT_FALSE(w.data().BuildScene("scenes/absent.json", roots, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "scenes/absent.json");
    LogCapture log;
    EXPECT_FALSE(w.LoadSceneImmediate("absent"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'absent' couldn't be loaded"));
}

TEST_F(Data, ValidateLoadsEverySceneAndTemplate) {
    EXPECT_TRUE(w.data().ValidateAll().empty());
}

TEST_F(Data, ObjectPathsFindObjectsInEveryForm) {
    ASSERT_TRUE(w.LoadSceneImmediate("Refs"));
    GameObject* keep = w.CreateObject("Keeper");
    keep->AddComponent<Recorder>()->label = "keeper";
    w.DontDestroyOnLoad(keep);
    ObjectPath paths(w);
    auto name = [&](const std::string& p) {
        std::string err;
        GameObject* o = paths.ResolveObject(p, err);
        return o ? o->name() : "error: " + err;
    };
    EXPECT_EQ(name("Copy/Tip"), "Tip");
    EXPECT_EQ(name("#anchor"), "Anchor");
    EXPECT_EQ(name("@Recorder"), "Copy"); // active ones first, in scene order
    EXPECT_EQ(name("@Recorder[1]"), "Tip");
    EXPECT_EQ(name("@Recorder[2]"), "Keeper"); // persistent objects come after the scene
    EXPECT_EQ(name("@Recorder[3]"), "Hidden"); // then inactive ones
    EXPECT_EQ(name("@Recorder.buddy"), "Tip");
    EXPECT_EQ(name("@Recorder.friends[1]"), "Copy");
    EXPECT_EQ(name("@Recorder[3].buddy"), "Anchor");
    EXPECT_EQ(name("@Recorder/Tip"), "Tip");
    EXPECT_EQ(name("Keeper"), "Keeper");
    EXPECT_EQ(name("Nobody"), "error: no object at \"Nobody\"");
    EXPECT_EQ(name("@Nope"), "error: unknown component type \"Nope\"");
    EXPECT_EQ(name("@Recorder[9]"), "error: no component Recorder[9] in the scene");
    EXPECT_EQ(name("@Recorder.label"), "error: field \"label\" of Recorder is not a reference");
}

} // namespace
} // namespace br::test
