#pragma once
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBones.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Plays a controller asset on the nodes below its object in the animation step (frame step 7).
// Parameters are set and read by name; clip events call methods by name on every component of
// this object that has them, after the frame's pose is written. Disabling the animator freezes
// the pose, the state and the parameters as they are; enabling it again carries on from there.
// The rest pose (the nodes' local placement when the animator first binds) is what clip keys
// are offsets from.
class Animator : public Component {
public:
    // Name of the controller asset (assets/anim/controllers/NAME.json).
    std::string controller;

    // Data: "controller"; bindable: Play(state).
    static void Register(TypeBuilder<Animator>& t);
    // Binds the controller and takes the rest pose.
    void Awake() override;
    // Joins (and leaves) the animation step.
    void OnEnable() override;
    void OnDisable() override;

    // Sets a bool parameter; a name the controller lacks logs a warning once and changes nothing.
    void SetBool(const std::string& name, bool value);
    // Reads a bool parameter; a missing one reads false, with a warning once.
    bool GetBool(const std::string& name);
    // Switches the layer holding that state to it at once (from its start). Unknown: warning.
    void Play(const std::string& state);
    // Like Play, with a cross-fade of `duration` seconds from the current pose.
    void CrossFade(const std::string& state, float duration);
    // The state a layer is in ("" without a controller), and how long it has played, in clip seconds.
    const std::string& CurrentState(int layer = 0) const;
    double StateTime(int layer = 0) const; // 0 without a controller
    // Replaces the controller; parameters restart at their defaults, the rest pose is kept.
    void SetController(const std::string& name);
    // The node of a humanoid role below this object, or null; looked up by name and remembered.
    Transform* GetBoneTransform(HumanBodyBones bone);

    // Engine only: one animation step.
    void StepInternal(float dt);

private:
    // A node's pose relative to its rest pose: an added position, an applied rotation, or a scale factor.
    struct Offset {
        glm::vec3 vec{0};
        glm::quat rot{1, 0, 0, 0};
    };
    struct Sample {
        Offset value;
        bool set = false;
    };
    struct Slot {
        Ref<GameObject> node;
        ClipProperty property;
        glm::vec3 restVec;
        glm::quat restRot;
    };
    struct LayerRun {
        int state = 0;
        double time = 0;        // clip seconds in the state (speed applied), not wrapped
        double eventCursor = 0; // events up to this running time have been called
        float fadeElapsed = 0, fadeDuration = 0;
        unsigned entries = 0;           // counts state entries, so event calls notice a restart
        std::vector<Sample> from, last; // the pose faded from; the layer's output last frame
        std::vector<glm::vec3> euler;   // per slot: the last angles sampled, and their rotation
        std::vector<glm::quat> turn;
        std::vector<uint32_t> key; // per slot: the key its channel's last sample fell after
        // The state whose clip's channels `channelOf` holds (-1: none looked up yet).
        int channelsOfState = -1;
        const std::vector<int>* channelOf = nullptr;
    };
    // What the last write of a rotation slot gave the node: the offset from rest it was made
    // from, the rotation asked for, and what the node keeps of it (normalised).
    struct Written {
        glm::quat offset{0, 0, 0, 0};
        glm::quat asked{0, 0, 0, 0};
        glm::quat kept{0, 0, 0, 0};
        bool valid = false;
    };

    bool EnsureBound();
    void Bind();
    void BindClip(const AnimationClip& clip);
    void EnterState(LayerRun& layer, int state, float fade);
    void TryTransitions(size_t layer);
    void WritePose();
    // Puts slot s's node where `pose` (its offset from rest) says.
    void WriteNode(size_t s, const Offset& pose);
    void FireEvents(size_t layer);
    void CallEvent(const ClipEvent& e);
    void WarnOnce(const std::string& key, const std::string& text);
    static Offset Identity(ClipProperty p);
    static Offset Blend(const Offset& a, const Offset& b, float w, ClipProperty p);

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string boundName_;
    bool bound_ = false;
    std::vector<bool> params_;
    std::vector<Slot> slots_;
    // For each clip of the controller: the channel index that drives each slot, or -1.
    std::map<const AnimationClip*, std::vector<int>> channelOfSlot_;
    std::vector<LayerRun> layers_;
    std::vector<Offset> work_;
    std::vector<uint8_t> touched_;
    std::vector<Written> written_;
    std::array<Ref<GameObject>, 18> bones_;
    std::set<std::string> warned_;
};

} // namespace br
