/*
 * Builds object trees from JSON and checks the result: template copies with their overrides,
 * references and event bindings between objects, content that is made only on activation, and the
 * file and JSON path given for bad data. The Data fixture registers the component types, owns the
 * world and points the shared journal at its own. Build hands a document to the world's data and
 * puts the new roots in place as the scene only when that succeeds. The tests then compare
 * references, returned errors and the order of the journal's lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "Recorder.h"
#include "TempDir.h"
#include "platform/app/ObjectPath.h"
#include "platform/engine/EventList.h"
#include "platform/engine/EventListCodec.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

using nlohmann::json;

// A target for bindings that carry one int. Each call leaves a line such as "bump 2" in the
// journal, which shows both that it ran and with what argument.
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
    // Filled from the bindings in the data; code can add listeners to the same list.
    EventList onClick;
    static void Register(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }
};

// Takes every argument kind at once, and one name in two forms.
class Mixer : public Component {
public:
    // Pick has two overloads, so each needs a cast to say which one is meant. Both go in under the
    // same name, and a binding's arguments decide between them.
    static void Register(TypeBuilder<Mixer>& t) {
        t.Method("Mix", &Mixer::Mix);
        t.Method("Pick", static_cast<void (Mixer::*)(int)>(&Mixer::Pick));
        t.Method("Pick", static_cast<void (Mixer::*)(const std::string&, bool)>(&Mixer::Pick));
    }
    // The journal line shows each argument as it arrived. std::to_string prints a float with six
    // decimals, so 0.5 reads "0.500000", and a null object or recorder reads "none".
    void Mix(const std::string& s, int n, float f, bool b, GameObject* o, Recorder* r) {
        if (journal)
            journal->Add("mix " + s + " " + std::to_string(n) + " " + std::to_string(f) +
                         (b ? " yes " : " no ") + (o ? o->name() : "none") + " " + (r ? r->Name() : "none"));
    }
    void Pick(int n) {
        if (journal) journal->Add("pick " + std::to_string(n));
    }
    // The sign at the end stands for the bool, so the journal tells this form from the int one:
    // "pick Cash_Bar-" against "pick 4".
    void Pick(const std::string& s, bool b) {
        if (journal) journal->Add("pick " + s + (b ? "+" : "-"));
    }
};

// Holds a reference to a component of one type.
class Pointer : public Component {
public:
    // Naming an object that has no Bumper is a fault in the data, which one of the tests below
    // relies on.
    Ref<Bumper> bumper;
    static void Register(TypeBuilder<Pointer>& t) { t.Field("bumper", &Pointer::bumper); }
};

class Data : public ::testing::Test {
protected:
    // Types must be registered before a document that names them is built, or their components are
    // reported as unknown.
    void SetUp() override {
        RegisterTestTypes();
        // The fixture's "Quiet" bindings call Bump: give Quiet's registered name to a type with it.
        TypeRegistry::Get().Add<Bumper>("Bumper");
        TypeRegistry::Get().Add<Button>("Button");
        TypeRegistry::Get().Add<Mixer>("Mixer");
        TypeRegistry::Get().Add<Pointer>("Pointer");
        journal = &j;
    }
    // The components write through this pointer only while it is set, so whatever runs as the
    // world is destroyed leaves no lines.
    void TearDown() override { journal = nullptr; }
    // The scene is replaced only when the document builds; after a failure the scene that was
    // there stays. An empty result therefore means the new roots are in place, and pointers into
    // the previous scene must be fetched again.
    std::vector<DataError> Build(const json& doc) {
        std::vector<DataError> errors;
        std::vector<GameObject*> roots;
        if (w.data().BuildDocument(doc, "test.json", roots, errors))
            w.ReplaceSceneInternal("Test", -1, roots);
        return errors;
    }
    // Declared before the world, so it is destroyed after it.
    Journal j;
    World w{FixtureAssets()};
};

// A reference to an object inside the template must lead to the matching object of the same copy,
// while one to an object outside must stay as it is. The four Awake lines are two recorders in
// each of two copies.
TEST_F(Data, TemplateCopiesRemapInternalReferencesAndKeepOutsideOnes) {
    GameObject* anchor = w.CreateObject("Anchor");
    GameObject* proto = w.Template("pair");
    ASSERT_NE(proto, nullptr);
    // Point the template at an outside object: the copy must keep pointing there.
    proto->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->friends.push_back(
        Ref<GameObject>(anchor));
    // The root is placed at x = 1, so the tip's x of 1 comes from its parent and its z of 1 from
    // its own offset in the template.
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
    // The second copy must point at its own tip and not at the first copy's.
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
    // An override for a component the template already has changes that component and doesn't add
    // a second.
    EXPECT_EQ(copy->GetComponents<Recorder>().size(), 1u);
    GameObject* tip = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(tip->tag(), "Weapon");
    EXPECT_EQ(tip->GetComponent<Bumper>(), nullptr);
    EXPECT_EQ(tip->GetComponent<Quiet>()->value, 2);
    ASSERT_NE(tip->transform().Find("Gem"), nullptr) << "overrides can add children below a copied node";
    EXPECT_EQ(rec->buddy.Get(), tip);

    auto* button = w.sceneRoots()[3]->GetComponent<Button>();
    // Drops what loading wrote, so the lines compared below come from the click alone. The data's
    // bindings run first, in their order, and the listener added in code after them.
    j.lines.clear();
    button->onClick.AddListener([&] { j.Add("listener"); });
    button->onClick.Invoke();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"bump 2", "pair:Ping", "listener"}));
}

// The inactive Level is at first a shell with its own components but no children. SetActive makes
// the children, and references and bindings that point into them from outside start to work at
// that moment.
TEST_F(Data, ContentBuiltOnActivationIsMadeThenAndReferencesIntoItFollowTheCopy) {
    // In these brace lists, a list whose elements are all pairs that begin with a string becomes a
    // JSON object and any other list an array. Keep that in mind when adding braces.
    json manager = {
        {"name", "Manager"},
        {"components",
         {{{"type", "Recorder"},
           {"label", "manager"},
           {"buddy", "Stage/Level/Spot"},
           {"friends", {"Stage/Level", "Stage/Level/Path"}}},
          {{"type", "Button"},
           {"onClick", {{{"target", "Stage/Level/Path"}, {"component", "Recorder"}, {"method", "Ping"}}}}}}}};
    // The stage comes first, so it is root 0 and the manager root 1 in the lookups below.
    json scene = {{"objects", {{{"template", "stage"}}, manager}}};
    ASSERT_TRUE(Build(scene).empty());
    GameObject* level = &w.sceneRoots()[0]->transform().Find("Level")->gameObject();
    auto* rec = w.sceneRoots()[1]->GetComponent<Recorder>();
    auto* button = w.sceneRoots()[1]->GetComponent<Button>();
    // Not made yet: the shell and its own components only; references into it read empty.
    EXPECT_TRUE(level->contentPending());
    EXPECT_EQ(level->transform().childCount(), 0);
    ASSERT_NE(level->GetComponent<Recorder>(), nullptr);
    // Level itself exists from the start, so this reference is bound at load; only those to
    // objects below it have to wait.
    EXPECT_EQ(rec->friends[0].Get(), level);
    EXPECT_EQ(rec->buddy.Get(), nullptr);
    EXPECT_EQ(rec->friends[1].Get(), nullptr);
    button->onClick.Invoke();
    EXPECT_TRUE(j.Only("Ping").empty()) << "a binding into content not made is skipped";

    // Lets the scene run once before the journal is cleared, so the lines read after the
    // activation belong to the activation.
    w.Frame(1 / 60.0);
    j.lines.clear();
    level->SetActive(true);
    // The children are there as soon as SetActive returns, with no frame in between.
    ASSERT_EQ(level->transform().childCount(), 2);
    GameObject* path = &level->transform().GetChild(0)->gameObject();
    GameObject* spot = &level->transform().GetChild(1)->gameObject();
    EXPECT_EQ(spot->name(), "Spot");
    EXPECT_EQ(rec->buddy.Get(), spot);
    EXPECT_EQ(rec->friends[1].Get(), path);
    EXPECT_EQ(path->GetComponent<Recorder>()->buddy.Get(), spot) << "references inside the content";
    EXPECT_EQ(spot->GetComponent<Recorder>()->buddy.Get(), level) << "and to its own root";
    // Awake runs from the parent down and then through the children in their order.
    EXPECT_EQ(j.Only("Awake"), (std::vector<std::string>{"level:Awake", "path:Awake", "spot:Awake"}));
    button->onClick.Invoke();
    EXPECT_EQ(j.Only("Ping"), (std::vector<std::string>{"path:Ping"}));

    // The content runs in its place in the scene order, not after everything made before it.
    w.Frame(1 / 60.0);
    // The first frame after the activation is thrown away, and the order is read from a frame in
    // which everything is already running.
    j.lines.clear();
    w.Frame(1 / 60.0);
    EXPECT_EQ(j.Only("Update"), (std::vector<std::string>{"before:Update", "level:Update", "path:Update",
                                                          "spot:Update", "after:Update", "manager:Update"}));
    // The template keeps its content for the next copy, which again waits for its activation.
    EXPECT_EQ(w.Template("stage")->transform().Find("Level")->childCount(), 2);
    // Building the same document again replaces the scene, and its new Level is waiting once more
    // although the earlier copy had been activated.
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
    // A reference field can stay empty until the content is made, but an argument can't, so this
    // document fails at load with a single error.
    std::vector<DataError> errors = Build(mix);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("made only when its content is activated"), std::string::npos)
        << errors[0].ToString();
}

// Goes one step further than the test above: here the template behind the inactive Room has itself
// not been built in full. Activating the Room builds it and then fills the copy.
TEST_F(Data, ContentOfATemplateNotBuiltYetIsBuiltWhenFirstActivatedAndReferencesIntoItBindThen) {
    json manager = {
        {"name", "Manager"},
        {"components",
         {{{"type", "Recorder"},
           {"label", "manager"},
           {"buddy", "Rooms/Room/Lamp"},
           {"friends", {"Rooms/Room", "Rooms/Room/Door", "Rooms/Room/Door/"}}},
          {{"type", "Button"},
           {"onClick", {{{"target", "Rooms/Room/Door"}, {"component", "Recorder"}, {"method", "Ping"}}}}}}}};
    json scene = {{"objects", {{{"template", "rooms"}}, manager}}};
    ASSERT_TRUE(Build(scene).empty());
    GameObject* room = &w.sceneRoots()[0]->transform().Find("Room")->gameObject();
    auto* rec = w.sceneRoots()[1]->GetComponent<Recorder>();
    auto* button = w.sceneRoots()[1]->GetComponent<Button>();
    // Only the template's root is built: its own components are on the copy, nothing else is kept.
    EXPECT_FALSE(w.HasTemplate("room"));
    // The Room's own recorder is there and labelled, yet it has no children; those come with the
    // activation.
    EXPECT_TRUE(room->contentPending());
    EXPECT_EQ(room->transform().childCount(), 0);
    ASSERT_NE(room->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(room->GetComponent<Recorder>()->label, "room");
    // The Room inside the rooms template is a bare shell too, unlike the stage template, which
    // keeps its Level's two children.
    EXPECT_EQ(w.Template("rooms")->transform().Find("Room")->childCount(), 0);
    EXPECT_EQ(rec->friends[0].Get(), room);
    EXPECT_EQ(rec->buddy.Get(), nullptr);
    EXPECT_EQ(rec->friends[1].Get(), nullptr);
    button->onClick.Invoke();
    EXPECT_TRUE(j.Only("Ping").empty());

    w.Frame(1 / 60.0);
    j.lines.clear();
    // Started before the activation, so the empty check further down shows that the late binding
    // reported no fault.
    LogCapture log;
    room->SetActive(true);
    // The full template now stays with the world, and later copies are made from it.
    EXPECT_TRUE(w.HasTemplate("room"));
    ASSERT_EQ(room->transform().childCount(), 2);
    GameObject* door = &room->transform().GetChild(0)->gameObject();
    GameObject* lamp = &room->transform().GetChild(1)->gameObject();
    EXPECT_EQ(rec->buddy.Get(), lamp);
    EXPECT_EQ(rec->friends[1].Get(), door);
    EXPECT_EQ(rec->friends[2].Get(), door) << "a trailing slash names the same object";
    EXPECT_EQ(door->GetComponent<Recorder>()->buddy.Get(), lamp);
    EXPECT_EQ(lamp->GetComponent<Recorder>()->buddy.Get(), room);
    EXPECT_EQ(j.Only("Awake"), (std::vector<std::string>{"room:Awake", "door:Awake", "lamp:Awake"}));
    button->onClick.Invoke();
    EXPECT_EQ(j.Only("Ping"), (std::vector<std::string>{"door:Ping"}));
    EXPECT_TRUE(log.Lines().empty());
    // Its place in the scene order was kept for it.
    w.Frame(1 / 60.0);
    // As above, only the second frame is compared. The Room's objects run between hall and yard,
    // where the Room stands in the scene.
    j.lines.clear();
    w.Frame(1 / 60.0);
    EXPECT_EQ(j.Only("Update"), (std::vector<std::string>{"hall:Update", "room:Update", "door:Update",
                                                          "lamp:Update", "yard:Update", "manager:Update"}));
    // Rotations to the last bit as a copy of a copy of the template has them (every copy
    // normalises them once more): play results depend on it.
    GameObject* once = w.data().CopyTree(*w.Template("room"));
    // A copy of a copy, because the lamp in the scene went through two copies as well. One copy
    // less or more could differ in the last bit.
    GameObject* twice = w.data().CopyTree(*once);
    glm::quat expected = twice->transform().GetChild(1)->localRotation();
    glm::quat made = lamp->transform().localRotation();
    // Compares the bytes, so even a difference in the last bit fails, which a comparison with a
    // tolerance would let through.
    EXPECT_EQ(std::memcmp(&expected, &made, sizeof expected), 0);
    std::vector<GameObject*> scratch{once, twice};
    // These two trees were made directly and never became part of the scene, so the test has to
    // discard them itself.
    w.data().DiscardRoots(scratch);

    // The next load copies the template now built, again when the copy is first activated.
    ASSERT_TRUE(Build(scene).empty());
    // The build replaced the scene, so room must be looked up again before it is used.
    room = &w.sceneRoots()[0]->transform().Find("Room")->gameObject();
    EXPECT_TRUE(room->contentPending());
    room->SetActive(true);
    EXPECT_EQ(w.sceneRoots()[1]->GetComponent<Recorder>()->buddy.Get(),
              &room->transform().Find("Lamp")->gameObject());
}

// A faulty reference into content not built yet is found when the content is made (logged, the
// reference reads empty), or at load when everything is checked then, as validation does.
TEST_F(Data, FaultyReferencesIntoContentNotBuiltYetAreReportedWithFileAndJsonPath) {
    struct Case {
        json component;
        std::string path;
        std::string message;
    };
    // Three ways to fail: no object at the path, an object without the component the field wants,
    // and a binding to a component its target lacks.
    std::vector<Case> cases = {
        {{{"type", "Recorder"}, {"buddy", "Rooms/Room/Attic"}},
         "/objects/1/components/0/buddy",
         "dangling reference \"Rooms/Room/Attic\": no object at that path"},
        {{{"type", "Pointer"}, {"bumper", "Rooms/Room/Door"}},
         "/objects/1/components/0/bumper",
         "object \"Door\" has no component of the field's type"},
        {{{"type", "Button"},
          {"onClick",
           {{{"target", "Rooms/Room/Lamp"}, {"component", "Bumper"}, {"method", "Bump"}, {"arg", 1}}}}},
         "/objects/1/components/0/onClick",
         "\"Lamp\" has no Bumper"},
    };
    for (const Case& c : cases) {
        // The template copy is object 0 and the holder M object 1, hence the
        // /objects/1/components/0 in each expected path.
        json scene = {{"objects", {{{"template", "rooms"}}, {{"name", "M"}, {"components", {c.component}}}}}};
        // With eager off, the same document that fails further down builds without an error, and
        // the fault comes out when the Room is activated.
        w.data().SetEager(false);
        ASSERT_TRUE(Build(scene).empty()) << c.path;
        // Opened after the build, so what it catches comes from the activation. The line expected
        // has the form file, JSON path, message.
        LogCapture log;
        w.sceneRoots()[0]->transform().Find("Room")->gameObject().SetActive(true);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "test.json: " + c.path + ": " + c.message)) << c.path;
        EXPECT_EQ(w.sceneRoots()[0]->transform().Find("Room")->childCount(), 2) << "the content is made";

        // With eager on, nothing is put off: the fault is returned by the build itself.
        w.data().SetEager(true);
        std::vector<DataError> errors = Build(scene);
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
    // Back to the lazy mode, so that validation has to find the fault without help from the
    // setting, and so that the last check can see the mode restored.
    w.data().SetEager(false);
    // Validation reports it at load, even with the holder's template already built for play.
    TempDir folder{"scenes-unbuilt"};
    std::ofstream(folder.path() / "Faulty.json")
        << json{{"objects", {{{"template", "rooms"}}, {{"name", "M"}, {"components", {cases[0].component}}}}}}
               .dump();
    // Scenes in an added folder are validated along with the fixture's own. Exactly one error also
    // means that the fixture's files have none, and the file is named by its full path.
    w.AddSceneFolder(folder.path().string());
    std::vector<DataError> errors = w.data().ValidateAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, (folder.path() / "Faulty.json").string());
    EXPECT_EQ(errors[0].path, cases[0].path);
    EXPECT_FALSE(w.data().eager()) << "validation leaves the mode it found";
}

// Each document holds one fault and must give one error, so a fault may not set off others that
// hide the cause.
TEST_F(Data, BadDataIsReportedWithFileAndJsonPath) {
    struct Case {
        json doc;
        std::string path;
        std::string message;
    };
    // The paths count from zero and lead to the very key at fault. A child's component, for
    // instance, is reported as /objects/0/children/0/components/0/buddy. A misspelt key like
    // "positon" is an error and is not passed over.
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
        // No document in this test builds, so the scene must still be as empty as at the start.
        EXPECT_TRUE(w.sceneRoots().empty()) << "a faulty document builds nothing";
    }
}

// The first document calls Mix with six arguments and Pick in both of its forms; the second part
// checks how arguments that don't fit are reported.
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
    // "#r" is given twice: the first arrives as the object R and the second as the recorder on it,
    // whose label is "rec". The single 4 picks the int form, and the string with a bool picks the
    // other.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"mix hi 3 0.500000 yes R rec", "pick 4", "pick Cash_Bar-"}));
    // Written back out as given.
    json out = FieldCodec<EventList>::Get(button->onClick);
    // A binding written with "args" comes back with "args" and one written with "arg" with "arg";
    // the references keep their "#r" spelling.
    EXPECT_EQ(out[0]["args"], json({"hi", 3, 0.5, true, "#r", "#r"}));
    EXPECT_EQ(out[1]["arg"], 4);

    struct Case {
        json binding;
        std::string message;
    };
    // Arguments are counted from one in the messages, so the 1 given where Mix takes its bool is
    // argument 4. A number is not accepted as a bool.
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
        // The cases leave out the target and component they share; these are added to a copy here.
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

// A missing file is an error returned to the caller of BuildScene, whereas loading an unknown
// scene by name returns false and writes the error to the log.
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

// The fixture's files use the types registered in SetUp. A new fixture file that names another
// type needs it registered there, or this test fails.
TEST_F(Data, ValidateLoadsEverySceneAndTemplate) {
    EXPECT_TRUE(w.data().ValidateAll().empty());
}

// A path may start with object names, with "#" and an id, or with "@" and a component type. The
// last form can take an index, a reference field to follow, or a child path.
TEST_F(Data, ObjectPathsFindObjectsInEveryForm) {
    ASSERT_TRUE(w.LoadSceneImmediate("Refs"));
    GameObject* keep = w.CreateObject("Keeper");
    keep->AddComponent<Recorder>()->label = "keeper";
    // Moves Keeper out of the scene, which puts it behind the scene's active objects in the
    // numbering below.
    w.DontDestroyOnLoad(keep);
    ObjectPath paths(w);
    // Folds both outcomes into one string, the object's name or "error: " and the reason, so each
    // form can be checked on a single line.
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
    // The index is applied first and the field after it: number 3 is Hidden, and its buddy is
    // Anchor.
    EXPECT_EQ(name("@Recorder[3].buddy"), "Anchor");
    EXPECT_EQ(name("@Recorder/Tip"), "Tip");
    EXPECT_EQ(name("Keeper"), "Keeper");
    EXPECT_EQ(name("Nobody"), "error: no object at \"Nobody\"");
    EXPECT_EQ(name("@Nope"), "error: unknown component type \"Nope\"");
    // The scene has four recorders, numbered 0 to 3, so 9 is past the end and gives an error
    // instead of the last one.
    EXPECT_EQ(name("@Recorder[9]"), "error: no component Recorder[9] in the scene");
    // The field exists but holds text, so there is no object to follow it to.
    EXPECT_EQ(name("@Recorder.label"), "error: field \"label\" of Recorder is not a reference");
}

} // namespace
} // namespace br::test
