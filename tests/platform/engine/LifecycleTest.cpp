/*
 * Drives a World through scene loads, frames, activation changes and destruction, and checks which
 * moments its components receive and in what order. Recorder components add lines such as
 * "a1:Awake" to the journal of the running test, and tests often empty it after their setup so
 * that a comparison covers only the step under study. Moments tied to creation and activation show
 * up at once, while Start, updates and the freeing of destroyed objects need a call to Frame.
 * Other tests leave the journal aside and compare searches, references, static slots and scene
 * loads directly.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Recorder.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The fixture's members are built before SetUp runs, so the world already exists here; what
    // matters is that types and journal are ready before a test body adds a component or loads a
    // scene.
    void SetUp() override {
        RegisterTestTypes();
        journal = &j;
    }
    // Runs before the fixture's members are destroyed, so the shared pointer is already null when
    // j goes and cannot dangle into the next test.
    void TearDown() override { journal = nullptr; }
    Journal j;
    World w{FixtureAssets()};
};

using Lines = std::vector<std::string>;

// Each component gets its Awake and OnEnable as a pair before the next component gets either, and
// no Start appears until a frame runs.
TEST_F(Lifecycle, SceneLoadCreatesAndEnablesEverythingBeforeAnythingStarts) {
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    // Depth first, component order: A(a1, a2) > B > C, then D.
    EXPECT_EQ(j.lines, (Lines{"a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake", "b:OnEnable",
                              "c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable"}));
    // Without this the front of the journal would still be the load's "a1:Awake", and the check
    // for the first line of the frame would fail.
    j.lines.clear();
    w.Frame(1 / 60.f);
    EXPECT_EQ(j.Only("Start"), (Lines{"a1:Start", "a2:Start", "b:Start", "c:Start", "d:Start"}));
    EXPECT_EQ(j.Only("Update"), (Lines{"a1:Update", "a2:Update", "b:Update", "c:Update", "d:Update"}));
    // Within a frame: starts, then updates, then late updates.
    EXPECT_EQ(j.lines.front(), "a1:Start");
    EXPECT_EQ(j.lines.back(), "d:LateUpdate");
}

// Searches read a per-type listing made once per change of the hierarchy; after every kind of
// change they must still give what a walk of the scene gives, in the same order.
TEST_F(Lifecycle, SearchesByTypeFollowEveryChangeOfTheHierarchy) {
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    w.Frame(1 / 60.f);
    // The reference answer: an object's name is inserted once per Recorder on it, so an object
    // holding two appears twice, just as a search lists both components. Inactive objects are left
    // out because searches skip them.
    auto walked = [&] {
        std::vector<std::string> out;
        w.ForEachLiveObject([&](GameObject& o) {
            if (o.activeInHierarchy()) out.insert(out.end(), o.GetComponents<Recorder>().size(), o.name());
        });
        return out;
    };
    // Each call also checks the single search against the list: it must give the first entry, or
    // null when the list is empty.
    auto found = [&] {
        std::vector<std::string> out;
        for (Recorder* r : w.FindObjectsOfType<Recorder>())
            out.push_back(r->gameObject().name());
        EXPECT_EQ(w.FindObjectOfType<Recorder>(), w.FindObjectsOfType<Recorder>().empty()
                                                      ? nullptr
                                                      : w.FindObjectsOfType<Recorder>().front());
        return out;
    };
    // Two empty lists would compare equal and prove nothing, so the starting scene must hold at
    // least one Recorder.
    ASSERT_FALSE(found().empty());
    EXPECT_EQ(found(), walked());

    GameObject* first = &w.FindObjectOfType<Recorder>()->gameObject();
    GameObject* late = w.CreateObject("late");
    EXPECT_EQ(found(), walked()); // an object without one changes nothing
    late->AddComponent<Recorder>();
    EXPECT_EQ(found(), walked()) << "a component added";
    // The first entry and everything below it now follow "late" in depth-first order, so names
    // move from the front of the list towards its end.
    first->transform().SetParent(&late->transform());
    EXPECT_EQ(found(), walked()) << "a root moved under a later object";
    GameObject* holder = w.CreateObject("holder");
    GameObject* child = w.CreateObject("child", &holder->transform());
    child->AddComponent<Recorder>();
    w.CreateObject("after")->AddComponent<Recorder>();
    EXPECT_EQ(found(), walked());
    // The last entry is the one on "after", so the order of these two turns round: "child, after"
    // becomes "after, child".
    child->transform().SetParent(&w.FindObjectsOfType<Recorder>().back()->transform());
    EXPECT_EQ(found(), walked()) << "a child moved under a later object";
    // The branch moved under "late" goes inactive with it, so more than one name leaves both
    // lists.
    late->SetActive(false);
    EXPECT_EQ(found(), walked()) << "deactivated";
    late->SetActive(true);
    w.DontDestroyOnLoad(late);
    EXPECT_EQ(found(), walked()) << "made persistent";
    GameObject* copy = w.Instantiate(late);
    EXPECT_EQ(found(), walked()) << "copied";
    // No frame runs before the check: the copy must vanish from searches as soon as it is marked,
    // although its memory is still held.
    w.Destroy(copy);
    EXPECT_EQ(found(), walked()) << "destroyed, not yet freed";
    w.Destroy(late->GetComponent<Recorder>());
    EXPECT_EQ(found(), walked()) << "a component destroyed";
    w.Frame(1 / 60.f); // frees both
    EXPECT_EQ(found(), walked()) << "freed";
    // Many roots and many children (places in long lists are looked up another way), with a
    // persistent root after them all.
    std::vector<GameObject*> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(w.CreateObject("root" + std::to_string(i)));
    for (int i = 0; i < 20; ++i)
        w.CreateObject("kid" + std::to_string(i), &many[3]->transform())->AddComponent<Recorder>();
    many[17]->AddComponent<Recorder>();
    EXPECT_EQ(found(), walked()) << "long lists";
    // The first child leaves before the next line counts, so GetChild(5) there picks from the
    // nineteen that remain. The root moved by that line has no Recorder, so it adds no name and
    // only shifts the places of its neighbours.
    many[3]->transform().GetChild(0)->SetParent(&many[19]->transform());
    many[2]->transform().SetParent(many[3]->transform().GetChild(5));
    EXPECT_EQ(found(), walked()) << "moved within and out of long lists";
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    EXPECT_EQ(found(), walked()) << "scene replaced";
}

// Two kinds of one base, mixed through the scene: a search for the base lists both kinds in scene
// order, a search for one kind only that kind.
struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};

// The tree is a > b > d, then c. Although d is created after c, it lies below b and so comes
// before c in the expected list.
TEST_F(Lifecycle, SearchesForABaseTypeKeepSceneOrderAcrossItsKinds) {
    GameObject* a = w.CreateObject("a");
    a->AddComponent<Round>();
    GameObject* b = w.CreateObject("b", &a->transform());
    b->AddComponent<Square>();
    b->AddComponent<Round>();
    w.CreateObject("c")->AddComponent<Square>();
    w.CreateObject("d", &b->transform())->AddComponent<Round>();
    // Writes each hit as its object's name plus "o" for a Round or "#" for anything else, so one
    // string shows both order and kind. The parameter is generic because the lists hold different
    // pointer types.
    auto names = [](const auto& found) {
        std::string out;
        for (const Component* c : found)
            out += c->gameObject().name() + (dynamic_cast<const Round*>(c) ? "o " : "# ");
        return out;
    };
    EXPECT_EQ(names(w.FindObjectsOfType<Shape>()), "ao b# bo do c# ");
    EXPECT_EQ(names(w.FindObjectsOfType<Square>()), "b# c# ");
    EXPECT_EQ(w.FindObjectOfType<Square>()->gameObject().name(), "b");
}

// An interface a component takes on beside its base: it sits at an offset inside the object.
struct Pokeable {
    virtual ~Pokeable() = default;
    virtual int Poke() = 0;
};
// Pokeable is not a Component, so a search for it has to convert the found component to this
// second base and not merely reuse its address.
struct Knob : Square, Pokeable {
    int Poke() override { return ++pokes; }
    int pokes = 0;
};

TEST_F(Lifecycle, ComponentsAreFoundByTheirOwnTypeABaseOrAnInterface) {
    GameObject* o = w.CreateObject("o");
    Round* round = o->AddComponent<Round>();
    Knob* knob = o->AddComponent<Knob>();
    GameObject* p = w.CreateObject("p", &o->transform());
    Knob* other = p->AddComponent<Knob>();
    // Asked twice over in a mixed order: an answer remembered for one type must not leak into another.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Both components are Shapes; the one added first wins, which is round.
        EXPECT_EQ(o->GetComponent<Shape>(), round);
        EXPECT_EQ(o->GetComponent<Square>(), knob);
        EXPECT_EQ(o->GetComponent<Knob>(), knob);
        EXPECT_EQ(o->GetComponent<Pokeable>(), static_cast<Pokeable*>(knob));
        EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{round, knob}));
        EXPECT_EQ(o->GetComponents<Pokeable>(), (std::vector<Pokeable*>{knob}));
        EXPECT_EQ(p->GetComponent<Pokeable>(), static_cast<Pokeable*>(other));
        EXPECT_EQ(p->GetComponent<Round>(), nullptr);
        // The object p has no Round of its own, as the line above shows, so the search climbs to
        // o.
        EXPECT_EQ(p->GetComponentInParent<Round>(), round);
        EXPECT_EQ(o->GetComponent<Component>(), round);
        // Covers the const object together with a const type; the result must still be the
        // converted interface pointer.
        EXPECT_EQ(std::as_const(*p).GetComponent<const Pokeable>(), static_cast<const Pokeable*>(other));
    }
    // Calling through the found pointer shows that it really reaches the Knob: its counter goes
    // from 0 to 1.
    EXPECT_EQ(o->GetComponent<Pokeable>()->Poke(), 1);
    EXPECT_EQ(knob->pokes, 1);
    // The component drops out of lookups at once, by interface and by base type alike, with no
    // frame in between.
    w.Destroy(knob);
    EXPECT_EQ(o->GetComponent<Pokeable>(), nullptr);
    EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{round}));
}

// The scene's components have had their Start in the first frame, so the second frame may show
// only the newcomer's, while its Update comes after all of theirs.
TEST_F(Lifecycle, ObjectsMadeDuringPlayRunAfterSceneOrderAndStartNextFrame) {
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    w.Frame(1 / 60.f);
    j.lines.clear();
    GameObject* late = w.CreateObject("late");
    late->AddComponent<Recorder>();
    // Added to an active object: created and enabled at once, started in the next frame.
    EXPECT_EQ(j.lines, (Lines{"late:Awake", "late:OnEnable"}));
    j.lines.clear();
    w.Frame(1 / 60.f);
    EXPECT_EQ(j.Only("Start"), Lines{"late:Start"});
    EXPECT_EQ(j.Only("Update"),
              (Lines{"a1:Update", "a2:Update", "b:Update", "c:Update", "d:Update", "late:Update"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndDisabledComponentsStartWhenEnabled) {
    GameObject* o = w.CreateObject("o");
    o->SetActive(false);
    // Adding to an inactive object gives no moment at all; Awake and OnEnable both wait for the
    // activation below.
    auto* r = o->AddComponent<Recorder>();
    EXPECT_TRUE(j.lines.empty());
    o->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"o:Awake", "o:OnEnable"}));
    // Disabled before its first frame, so Start is still owed. Two frames pass without it, then
    // enabling brings Start and the first Update in the same frame, which leaves ticks at 1.
    r->SetEnabled(false);
    EXPECT_EQ(j.lines.back(), "o:OnDisable");
    w.Frame(1 / 60.f);
    w.Frame(1 / 60.f);
    EXPECT_TRUE(j.Only("Start").empty());
    EXPECT_EQ(r->ticks, 0);
    r->SetEnabled(true);
    w.Frame(1 / 60.f);
    EXPECT_EQ(j.Only("Start"), Lines{"o:Start"});
    EXPECT_EQ(r->ticks, 1);
}

// The object "off" is inactive by its own flag, so it is silent both when the parent goes off and
// when it comes back.
TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    GameObject* p = w.CreateObject("p");
    GameObject* c = w.CreateObject("c", &p->transform());
    GameObject* off = w.CreateObject("off", &p->transform());
    off->SetActive(false);
    p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    off->AddComponent<Recorder>();
    w.Frame(1 / 60.f);
    j.lines.clear();
    p->SetActive(false);
    EXPECT_EQ(j.lines, (Lines{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    // The child's own flag stays true while its parent hides it; that is how reactivating the
    // parent can bring back this child but not "off".
    EXPECT_TRUE(c->activeSelf());
    j.lines.clear();
    w.Frame(1 / 60.f);
    EXPECT_TRUE(j.Only("Update").empty());
    p->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"p:OnEnable", "c:OnEnable"}));
}

// Moving an object changes its effective activity immediately, with no frame needed; a null parent
// makes it a root again and so enables it.
TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    GameObject* hidden = w.CreateObject("hidden");
    hidden->SetActive(false);
    GameObject* o = w.CreateObject("o");
    o->AddComponent<Recorder>();
    j.lines.clear();
    o->transform().SetParent(&hidden->transform());
    EXPECT_EQ(j.lines, Lines{"o:OnDisable"});
    o->transform().SetParent(nullptr);
    EXPECT_EQ(j.lines.back(), "o:OnEnable");
}

// The wanted moments are a bit mask kept per type, so the registry can be asked without creating
// any component.
TEST_F(Lifecycle, OnlyTypesThatOverrideAPerFrameMomentAreCalledForIt) {
    EXPECT_EQ(TypeRegistry::Get().Of<Quiet>().moments, 0);
    EXPECT_NE(TypeRegistry::Get().Of<Recorder>().moments & Component::kWantsUpdate, 0);
}

// The inactive object b hears neither moment, and repeating the same state is ignored, so three
// calls give only two lines.
TEST_F(Lifecycle, PauseAndResumeReachActiveComponents) {
    GameObject* a = w.CreateObject("a");
    a->AddComponent<Recorder>();
    GameObject* b = w.CreateObject("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    j.lines.clear();
    w.SetApplicationPaused(true);
    w.SetApplicationPaused(true); // no second notification
    w.SetApplicationPaused(false);
    EXPECT_EQ(j.lines, (Lines{"a:Pause", "a:Resume"}));
}

// Destroying a parent empties references to its component and its child too. At the frame's end
// the parent's moments come first, with OnDisable before OnDestroy on each object.
TEST_F(Lifecycle, DestroyIsDeferredAndReferencesReadEmptyAtOnce) {
    GameObject* o = w.CreateObject("o");
    GameObject* child = w.CreateObject("child", &o->transform());
    auto* r = o->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    Ref<GameObject> ref(o);
    Ref<Recorder> cref(r);
    Ref<GameObject> childRef(child);
    w.Frame(1 / 60.f);
    j.lines.clear();
    w.Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(j.lines.empty()); // nothing happens until the end of the frame
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), nullptr);
    w.Frame(1 / 60.f);
    // Destroyed objects get no more per-frame calls; their moments run at the frame's end.
    EXPECT_TRUE(j.Only("Update").empty());
    EXPECT_EQ(j.lines, (Lines{"o:OnDisable", "o:OnDestroy", "child:OnDisable", "child:OnDestroy"}));
    EXPECT_EQ(w.liveObjectCountInternal(), 0u);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject* o = w.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    o->AddComponent<Quiet>();
    w.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    w.Frame(1 / 60.f);
    // The frame has to run first: lookups miss the Recorder at once, but it leaves the object's
    // component list only when it is freed.
    EXPECT_EQ(o->componentsInternal().size(), 1u);
    EXPECT_NE(o->GetComponent<Quiet>(), nullptr);
}

TEST_F(Lifecycle, TimedDestroyHappensWhenItsGameTimeHasCome) {
    GameObject* o = w.CreateObject("o");
    Ref<GameObject> ref(o);
    w.Destroy(o, 0.5f);
    // 29 frames make about 0.483 s, short of the 0.5 s delay. The 30th lands right on the limit,
    // where rounding decides, so a 31st brings the time to about 0.517 s before the reference is
    // checked.
    for (int i = 0; i < 29; ++i)
        w.Frame(1 / 60.f);
    EXPECT_TRUE(ref);
    w.Frame(1 / 60.f);
    w.Frame(1 / 60.f);
    EXPECT_FALSE(ref);
}

// A manager that publishes itself when created, keeping the first or the newest instance.
class FirstManager : public Component {
public:
    // The slot is static and so shared by every world in the process; it holds a Ref, which reads
    // empty once its occupant is destroyed.
    static inline Ref<FirstManager> Instance;
    void Awake() override { ClaimFirst(Instance, this); }
};
class NewestManager : public Component {
public:
    static inline Ref<NewestManager> Instance;
    int hits = 0;
    void Awake() override { ClaimNewest(Instance, this); }
    void Hit() { ++hits; }
};

// Awake runs inside AddComponent on an active object, so the claims are made in creation order: f1
// keeps its slot against f2, and n2 replaces n1.
TEST_F(Lifecycle, SlotsKeepTheFirstOrTheNewestAndReadEmptyOnceTheOccupantIsGone) {
    auto* f1 = w.CreateObject("f1")->AddComponent<FirstManager>();
    w.CreateObject("f2")->AddComponent<FirstManager>();
    EXPECT_EQ(FirstManager::Instance.Get(), f1);
    w.CreateObject("n1")->AddComponent<NewestManager>();
    auto* n2 = w.CreateObject("n2")->AddComponent<NewestManager>();
    EXPECT_EQ(NewestManager::Instance.Get(), n2);
    NewestManager::Instance.Call(&NewestManager::Hit);
    EXPECT_EQ(n2->hits, 1);
    w.Destroy(&n2->gameObject());
    EXPECT_FALSE(NewestManager::Instance);             // the destroyed occupant counts as empty
    NewestManager::Instance.Call(&NewestManager::Hit); // skipped, no crash
    w.Destroy(&f1->gameObject());
    w.Frame(1 / 60.f);
    // The second FirstManager is still alive but does not move up, because a claim is made only in
    // Awake.
    EXPECT_FALSE(FirstManager::Instance);
}

TEST_F(Lifecycle, PersistentObjectsSurviveASceneReplacement) {
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    GameObject* keep = w.CreateObject("keep");
    keep->AddComponent<Recorder>();
    w.DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef(keep);
    // Refers to a root of the first copy of the scene. The second load creates new objects with
    // the same names, and the reference must stay empty and not pick up its namesake.
    Ref<GameObject> aRef(&w.sceneRoots().front()->transform().gameObject());
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(w.activeSceneName(), "Order");
    // The persistent object is found by a scene search as well.
    bool found = false;
    for (Recorder* r : w.FindObjectsOfType<Recorder>())
        found |= r->Name() == "keep";
    EXPECT_TRUE(found);
}

TEST_F(Lifecycle, AsyncLoadIsHeldBackUntilActivationIsAllowed) {
    ASSERT_TRUE(w.LoadSceneImmediate("Order"));
    auto op = w.LoadSceneAsync("Empty");
    bool completed = false;
    op->completed.Add([&] { completed = true; });
    // Set before any frame runs, so the load cannot activate early; it then waits at 0.9 with the
    // old scene still in place.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i)
        w.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(w.activeSceneName(), "Order");
    // One more frame is enough to finish: the new scene becomes active, isDone turns true and the
    // completed handler runs.
    op->allowSceneActivation = true;
    w.Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(w.activeSceneName(), "Empty");
    EXPECT_EQ(w.activeSceneBuildIndex(), 1);
}

TEST_F(Lifecycle, ScenesLoadByBuildPositionAtTheEndOfTheFrame) {
    w.LoadScene(1);
    // The call only queues the load; with no scene loaded yet, the active name stays empty until
    // the frame has run.
    EXPECT_EQ(w.activeSceneName(), "");
    w.Frame(1 / 60.f);
    EXPECT_EQ(w.activeSceneName(), "Empty");
    // The capture must exist before the call, as the error for a position outside the build list
    // is logged at once and not at the end of a frame.
    LogCapture log;
    w.LoadScene(7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7"));
}

} // namespace
} // namespace br::test
