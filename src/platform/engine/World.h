#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/SceneData.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"

namespace br {

// A scene load started with LoadSceneAsync. The scene is built at once but takes over only when
// activation is allowed, at the end of that frame.
struct AsyncSceneLoad {
    std::string sceneName;
    int buildIndex = -1;
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress = 0; // 0.9 while built and held back, 1 once it has taken over
    bool failed = false;
    Signal<> completed;
    std::vector<GameObject*> stagedRootsInternal;
};

// Everything that lives in one run of the game: the loaded scene and the persistent objects,
// templates, time, input, the scheduler, the per-world systems and the frame.
class World {
public:
    explicit World(std::string assetsDir = BLADERAIL_ASSETS_DIR);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of design order (see Frame in World.cpp). `realDelta` is the wall-clock time since
    // the last frame: the world's wall clock moves by all of it, the frame time is it clamped to 1/3 s.
    void Frame(double realDelta);
    // Draws the scene as it stands (a frame's drawing steps alone: nothing starts, moves or runs):
    // a window's first picture, on screen before the first frame's work.
    void Draw();
    // The wall clock moves on by that much at once, between frames (time spent in the background,
    // where no frames run).
    void AdvanceWallClock(double seconds);

    // Objects -------------------------------------------------------------------------------
    // A new root object in the loaded scene; created (and its components) at once when active.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Copies an object or template with its hierarchy; references inside it point to the copies.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` game seconds); references read empty at once.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    // Keeps the object's root alive across scene replacements.
    void DontDestroyOnLoad(GameObject* object);

    // Active objects of the loaded scene, then persistent ones, in scene order. The components of
    // each type are listed once per change of the hierarchy (see HierarchyChangedInternal), so a
    // search costs the components of that type, not a walk of the scene.
    // Which of them are live and active is kept too, until an object is switched on or off or
    // something is destroyed.
    template <class T> T* FindObjectOfType() const {
        const std::vector<Component*>& live = LiveComponentsOfTypeInternal<T>();
        return live.empty() ? nullptr : ComponentAs<T>(live.front());
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        const std::vector<Component*>& live = LiveComponentsOfTypeInternal<T>();
        std::vector<T*> out;
        out.reserve(live.size());
        for (Component* c : live)
            out.push_back(ComponentAs<T>(c));
        return out;
    }
    // Every object of the scene then the persistent ones, depth first, inactive ones included.
    void ForEachLiveObject(const std::function<void(GameObject&)>& f) const;
    const std::vector<GameObject*>& sceneRoots() const { return sceneRoots_; }
    const std::vector<GameObject*>& persistentRoots() const { return persistentRoots_; }

    // Scenes -------------------------------------------------------------------------------
    // The build's scene list (assets/scenes.json).
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    // Where scenes are looked up by name: assets/scenes first, then each added scene folder in the
    // order it was added. The shipped game loads only its own scenes; the added folders hold the
    // scenes it never loads (showcases for pictures and benchmarks, the scenario runner's test
    // scene), given by the test programs, the benchmarks and the command line's --scene-dir.
    void AddSceneFolder(const std::string& folder);
    const std::vector<std::string>& sceneFolders() const { return sceneFolders_; }
    // The file a scene name stands for: assets/scenes/NAME.json when it exists, else NAME.json in
    // the first added folder that holds it; empty when no folder does. `shown` gets the name data
    // faults give the file ("scenes/NAME.json" for the game's own, the whole path for the others).
    std::string SceneFile(const std::string& name, std::string* shown = nullptr) const;
    // Replaces the loaded scene at the end of this frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
    // Replaces the scene now, outside any frame (tests, tools). Returns false on a load error.
    bool LoadSceneImmediate(const std::string& name);
    // Puts the roots in place as the loaded scene (a scene built in code), replacing the old one.
    void ReplaceSceneInternal(const std::string& name, int buildIndex, std::vector<GameObject*> roots);
    const std::string& activeSceneName() const { return sceneName_; }
    int activeSceneBuildIndex() const { return sceneBuildIndex_; }
    // Raised after a scene has been put in place and created.
    Signal<const std::string&> sceneLoaded;

    // Templates (assets/templates/NAME.json), loaded once and kept; null with errors logged.
    GameObject* Template(const std::string& name);
    // Whether that template is built and kept (each is built on its first use).
    bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
    SceneData& data() { return data_; }
    // Deployment and stand-in settings (assets/settings.json or --config); {} when none.
    nlohmann::json& settings() { return settings_; }
    const std::string& assetsDir() const { return assetsDir_; }

    // Time, input, scheduling ------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // The application goes to the background (true) or comes back (false).
    void SetApplicationPaused(bool paused);
    // A full-screen advert starts (true) or stops (false) covering the game; covers nest.
    void SetCoveredByFullScreen(bool covered);
    bool inBackground() const { return background_; }
    bool coveredByFullScreen() const { return covers_ > 0; }
    // In the background or covered: the game's frames stop (see Frame) and components have had
    // OnApplicationPause(true).
    bool applicationPaused() const { return pauseDelivered_; }
    Signal<bool> applicationPause;
    // The objects below this root go on while the game is paused: their components start and get
    // their per-frame moments (the services' overlays over the game).
    void KeepRunningWhilePaused(GameObject* root);
    // Raised once when the application quits (the app layer calls Quit on the way out).
    void Quit();
    Signal<> quitting;

    template <class T> T& GetSystem() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this));
        systemIndex_[typeid(T)] = systems_.size() - 1;
        return static_cast<T&>(*systems_.back());
    }
    template <class T> T* FindSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

    // Engine only ------------------------------------------------------------------------
    GameObject* NewObjectInternal(const std::string& name);
    // Frees a detached or template tree that never took part in a scene.
    void DiscardDetachedInternal(GameObject* root);
    void OnComponentAttachedInternal(Component& c);
    void OnActiveChangedInternal(GameObject& o, bool wasActive);
    void OnParentChangedInternal(GameObject& o, bool wasActive);
    void OnComponentEnabledChangedInternal(Component& c);
    void DeliverTriggerInternal(GameObject& o, Collider& other);
    uint64_t NextOrderInternal() { return ++nextOrder_; }
    // Called wherever the scene's objects, their order or their components change (and before any
    // object or component is freed): the lists of components by type are made again on next use.
    void HierarchyChangedInternal() {
        ++hierarchyVersion_;
        ++activityVersion_;
    }
    // Called wherever an object is switched on or off or an object or component is destroyed:
    // which components of a listing are live and active is found again on next use.
    void ActivityChangedInternal() { ++activityVersion_; }
    // Every component of the walk of ForEachLiveObject that is a T, in walk order, as of the
    // last change of the hierarchy; some may have been destroyed or deactivated since.
    // Made again on the first search after a change: from the world's list of live components of
    // each exact type when few are T (each put in its place in the walk by its path from its root),
    // else from one walk of the scene that serves every such type.
    template <class T> const std::vector<Component*>& ComponentsOfTypeInternal() const {
        TypeListing& l = typeListings_[typeid(T)];
        if (l.version != hierarchyVersion_) {
            l.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            MakeListing(l);
            l.version = hierarchyVersion_;
        }
        return l.components;
    }
    // Those of them that are live and active now, in the same order.
    template <class T> const std::vector<Component*>& LiveComponentsOfTypeInternal() const {
        const std::vector<Component*>& all = ComponentsOfTypeInternal<T>();
        TypeListing& l = typeListings_[typeid(T)];
        if (l.liveVersion != activityVersion_) {
            l.live.clear();
            for (Component* c : all)
                if (LiveAndActive(*c)) l.live.push_back(c);
            l.liveVersion = activityVersion_;
        }
        return l.live;
    }
    // The components of objects at home in the scene or kept across scenes, by exact type
    // (GameObject lists and unlists them as they come and go).
    void ListLiveInternal(Component& c);
    void UnlistLiveInternal(Component& c);
    void RunStartsInternal();
    size_t liveObjectCountInternal() const { return objects_.size(); }

private:
    GameObject* CopyDetached(GameObject* original, Transform* parent);
    template <class F> void ForEachSystem(F&& f);
    void Activate(GameObject& o);
    void Deactivate(GameObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunList(std::vector<Component*>& list, std::vector<Component*>& pending,
                 void (Component::*moment)());
    bool RunsWhilePaused(const Component& c) const;
    void DeliverPause();
    void ProcessDestroys();
    void ProcessSceneChange();
    void DestroyNow(GameObject* o);
    void Adopt(const std::vector<GameObject*>& roots, GameObject::Home home);
    void AssignOrder(GameObject& o);
    void RemoveRoot(GameObject* o);
    void AddRoot(GameObject* o);
    std::shared_ptr<AsyncSceneLoad> BuildScene(const std::string& name, int buildIndex);

    std::string assetsDir_;
    SceneData data_;
    nlohmann::json settings_ = nlohmann::json::object();
    std::vector<std::string> buildScenes_;
    std::vector<std::string> sceneFolders_;
    std::string sceneName_;
    int sceneBuildIndex_ = -1;

    Time time_;
    Input input_;
    MainThreadQueue mainThread_;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0;
    float lastFrameTime_ = 1.0f / 60.0f; // the last frame time before a pause: the first one after it
    bool returned_ = false;              // the pause ended since the last frame
    int screenWidth_ = 540, screenHeight_ = 960;
    bool background_ = false;
    int covers_ = 0;
    bool pauseDelivered_ = false;
    bool deliveringPause_ = false;
    std::vector<Ref<GameObject>> keepRunning_;
    bool quit_ = false;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> sceneRoots_;
    std::vector<GameObject*> persistentRoots_;
    std::unordered_map<std::string, GameObject*> templates_;
    uint64_t nextOrder_ = 0;

    std::vector<Component*> startQueue_;
    std::vector<Component*> update_, updatePending_;
    std::vector<Component*> late_, latePending_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::shared_ptr<AsyncSceneLoad> pendingScene_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> heldScenes_;

    static bool LiveAndActive(const Component& c);
    struct TypeListing {
        uint64_t version = ~uint64_t{0};
        std::vector<Component*> components;
        uint64_t liveVersion = ~uint64_t{0};
        std::vector<Component*> live; // of components, those live and active as of liveVersion
        bool (*isA)(const Component*) = nullptr;
        // Per group of liveByType_: whether that exact type is a T (-1: not known yet).
        std::vector<int8_t> matches;
    };
    void MakeListing(TypeListing& l) const;
    void ListFromWalk(TypeListing& l) const;
    void ListByPlaces(TypeListing& l, size_t count) const;
    // Every component of the walk of ForEachLiveObject by exact type, with its place in the walk.
    struct ComponentWalk {
        using Group = std::vector<std::pair<uint32_t, Component*>>;
        uint64_t version = ~uint64_t{0};
        // One per exact type met so far (kept between walks, so their storage is reused; a type
        // no longer in the scene leaves an empty group).
        std::vector<Group> groups;
        std::unordered_map<const std::type_info*, size_t> groupOf;
    };
    const ComponentWalk& CurrentWalk() const;
    uint64_t hierarchyVersion_ = 0;
    uint64_t activityVersion_ = 0;
    mutable std::unordered_map<std::type_index, TypeListing> typeListings_;
    mutable ComponentWalk walk_;
    std::vector<std::vector<Component*>> liveByType_;
    std::unordered_map<const std::type_info*, uint32_t> liveGroupOf_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, size_t> systemIndex_;
};

} // namespace br
