/*
 * Plays a controller's state machines, one run per layer, and writes the blended result to the
 * nodes as offsets from their rest pose. Bind turns the clips' node names into slots, one per node
 * and property and shared by all clips, so a frame's work is a walk over arrays of equal length.
 * StepInternal moves each layer on, writes the pose and calls the clip events last. It and the
 * calls that set parameters or states go through EnsureBound first, which binds again when the
 * controller name has changed. Bind rebuilds slots, parameters and layers together, so indices
 * into them hold only until then.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cstring>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {
const std::string kNoState;

// The node a clip channel names: the animated object itself, a path below it, or a name anywhere below it.
GameObject* ResolveNode(Transform& root, const std::string& node) {
    if (node.empty()) return &root.gameObject();
    Transform* t = node.find('/') != std::string::npos ? root.Find(node) : FindDescendant(root, node);
    return t ? &t->gameObject() : nullptr;
}

// Eases a fade in and out: 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 gives 0.5, and the slope is 0 at
// both ends.
float Smooth(float x) {
    return x * x * (3 - 2 * x);
}

} // namespace

void Animator::Register(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Method("Play", &Animator::Play);
}

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    world().GetSystem<AnimationSystem>().AddInternal(this);
}

void Animator::OnDisable() {
    world().GetSystem<AnimationSystem>().RemoveInternal(this);
}

// insert reports whether the key is new. Bind does not clear the set, so a key stays silent
// afterwards; SetBool and GetBool share theirs for a name.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::Warning("Animator on \"" + gameObject().name() + "\": " + text);
}

bool Animator::EnsureBound() {
    // Comparing names means that writing the public field is enough to have the next call bind
    // again.
    if (!bound_ || boundName_ != controller) Bind();
    return ctrl_ != nullptr;
}

void Animator::SetController(const std::string& name) {
    controller = name;
    EnsureBound();
}

void Animator::Bind() {
    // Put the old controller's nodes back at rest, so the new binding finds the same rest pose.
    for (const Slot& s : slots_)
        if (GameObject* n = s.node.Get()) {
            Transform& t = n->transform();
            if (s.property == ClipProperty::Position)
                t.SetLocalPosition(s.restVec);
            else if (s.property == ClipProperty::Rotation)
                t.SetLocalRotation(s.restRot);
            else
                t.SetLocalScale(s.restVec);
        }
    // Set before the lookup, so a missing controller is not looked up again each frame until the
    // name changes.
    bound_ = true;
    boundName_ = controller;
    slots_.clear();
    channelOfSlot_.clear();
    layers_.clear();
    params_.clear();
    ctrl_ = controller.empty() ? nullptr : world().GetSystem<AnimationSystem>().Controller(controller);
    if (!ctrl_) {
        if (!controller.empty())
            WarnOnce("controller", "controller \"" + controller + "\" is missing or faulty");
        return;
    }
    for (const auto& p : ctrl_->parameters())
        params_.push_back(p.defaultValue);
    for (const auto& layer : ctrl_->layers())
        for (const auto& state : layer.states)
            if (state.clip) BindClip(*state.clip);
    // A clip bound early knows only the slots made by then. If the first made 2 and a later one a
    // third, the first's map grows to 3 with -1 at the end, as WritePose reads every slot in it.
    for (auto& [clip, map] : channelOfSlot_)
        map.resize(slots_.size(), -1);
    work_.assign(slots_.size(), Offset{});
    touched_.assign(slots_.size(), 0);
    written_.assign(slots_.size(), Written{});
    layers_.resize(ctrl_->layers().size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].last.assign(slots_.size(), Sample{});
        layers_[i].euler.assign(slots_.size(), glm::vec3(0));
        // Must match the zero angles above: WritePose reuses this rotation when the sampled angles
        // equal the stored ones, even on the first frame.
        layers_[i].turn.assign(slots_.size(), EulerToQuat(glm::vec3(0)));
        layers_[i].key.assign(slots_.size(), 0);
        EnterState(layers_[i], ctrl_->layers()[i].defaultState, 0);
    }
}

void Animator::BindClip(const AnimationClip& clip) {
    if (channelOfSlot_.count(&clip)) return;
    std::vector<int>& map = channelOfSlot_[&clip];
    const auto& channels = clip.channels();
    for (size_t c = 0; c < channels.size(); ++c) {
        // Nodes the character lacks are left out, as a clip may serve several similar models.
        GameObject* node = ResolveNode(transform(), channels[c].node);
        if (!node) continue;
        size_t slot = 0;
        while (slot < slots_.size() &&
               !(slots_[slot].node.Get() == node && slots_[slot].property == channels[c].property))
            ++slot;
        if (slot == slots_.size()) {
            Transform& t = node->transform();
            glm::vec3 rest = channels[c].property == ClipProperty::Scale ? t.localScale() : t.localPosition();
            slots_.push_back({Ref<GameObject>(node), channels[c].property, rest, t.localRotation()});
        }
        if (map.size() <= slot) map.resize(slot + 1, -1);
        // If two channels drive the same node and property, the later one wins.
        map[slot] = static_cast<int>(c);
    }
}

void Animator::EnterState(LayerRun& layer, int state, float fade) {
    // The last output is the fade source, so a fade cut short goes on from the half-blended pose.
    layer.from = layer.last;
    layer.fadeElapsed = 0;
    layer.fadeDuration = fade;
    layer.state = state;
    layer.time = 0;
    layer.eventCursor = -1; // so that events at time 0 are called
    ++layer.entries;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!EnsureBound()) {
        WarnOnce("param " + name, "no controller to set parameter \"" + name + "\" on");
        return;
    }
    int p = ctrl_->FindParameter(name);
    if (p < 0) {
        WarnOnce("param " + name,
                 "Parameter '" + name + "' does not exist in controller \"" + ctrl_->name() + "\"");
        return;
    }
    params_[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(const std::string& name) {
    int p = EnsureBound() ? ctrl_->FindParameter(name) : -1;
    if (p < 0) {
        WarnOnce("param " + name, "Parameter '" + name + "' does not exist");
        return false;
    }
    return params_[static_cast<size_t>(p)];
}

void Animator::Play(const std::string& state) {
    CrossFade(state, 0);
}

// Switches only the first layer, in controller order, that has the state; with no controller or no
// such layer it ends at the warning.
void Animator::CrossFade(const std::string& state, float duration) {
    if (EnsureBound())
        for (size_t i = 0; i < layers_.size(); ++i) {
            int s = ctrl_->layers()[i].FindState(state);
            if (s >= 0) {
                EnterState(layers_[i], s, duration);
                return;
            }
        }
    WarnOnce("state " + state, "no state \"" + state + "\" to play");
}

// Does not bind, so after a change of the controller field it still answers for the old controller
// until the next binding call.
const std::string& Animator::CurrentState(int layer) const {
    if (!ctrl_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return kNoState;
    const auto& run = layers_[static_cast<size_t>(layer)];
    return ctrl_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].name;
}

double Animator::StateTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return layers_[static_cast<size_t>(layer)].time;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    Ref<GameObject>& cached = bones_[static_cast<size_t>(bone)];
    // A bone not found stays null here and is searched for again on the next call.
    if (!cached)
        if (Transform* t = FindHumanBone(transform(), bone)) cached = &t->gameObject();
    return cached ? &cached->transform() : nullptr;
}

void Animator::StepInternal(float dt) {
    if (!EnsureBound()) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        // Before the time moves on, so a state entered now already plays dt of this frame. A fade
        // of 0.2 s at dt 0.05 thus shows Smooth(0.25) = 0.156 on its first frame.
        TryTransitions(i);
        LayerRun& run = layers_[i];
        run.time += dt * ctrl_->layers()[i].states[static_cast<size_t>(run.state)].speed;
        if (run.fadeElapsed < run.fadeDuration) run.fadeElapsed += dt;
    }
    WritePose();
    // Events last: their handlers see this frame's pose (a knife leaves the hand where it is now).
    auto keep = ctrl_;
    // keep holds the old controller alive, so its address cannot be reused and the comparison
    // shows whether a handler replaced it; the layers left then belong to another one.
    for (size_t i = 0; i < layers_.size() && ctrl_ == keep; ++i)
        FireEvents(i);
}

void Animator::TryTransitions(size_t layerIndex) {
    const auto& layer = ctrl_->layers()[layerIndex];
    LayerRun& run = layers_[layerIndex];
    const auto& state = layer.states[static_cast<size_t>(run.state)];
    double length = state.clip ? state.clip->length() : 0;
    // Passes count on through loops: 3 s into a 2 s clip is 1.5. A state with no clip or no length
    // has no end to wait for, so a huge count meets its exit time.
    double passes = length > 0 ? run.time / length : 1e9;
    for (const auto& t : layer.transitions) {
        // An Any transition skips the state it leads to, else it would restart that state every
        // frame while its conditions hold. One naming the current state outright may restart it.
        if (t.from != run.state && !(t.from == AnimatorController::kAnyState && t.to != run.state)) continue;
        if (t.exitTime && passes < *t.exitTime) continue;
        bool ok = true;
        for (const auto& c : t.when)
            ok = ok && params_[static_cast<size_t>(c.parameter)] == c.value;
        if (!ok) continue;
        EnterState(run, t.to, t.duration);
        return;
    }
}

Animator::Offset Animator::Identity(ClipProperty p) {
    Offset o;
    if (p == ClipProperty::Scale) o.vec = glm::vec3(1);
    return o;
}

Animator::Offset Animator::Blend(const Offset& a, const Offset& b, float w, ClipProperty p) {
    Offset o;
    if (p == ClipProperty::Rotation)
        o.rot = glm::slerp(a.rot, b.rot, w);
    else
        o.vec = a.vec + (b.vec - a.vec) * w;
    return o;
}

void Animator::WriteNode(size_t s, const Offset& pose) {
    GameObject* node = slots_[s].node.Get();
    if (!node) return;
    Transform& t = node->transform();
    const Slot& slot = slots_[s];
    // A node already where the pose puts it is left alone, so its world placement (and that of
    // everything below it) stays kept.
    switch (slot.property) {
    case ClipProperty::Position:
        if (glm::vec3 p = slot.restVec + pose.vec; !SameBits(p, t.localPosition())) t.SetLocalPosition(p);
        break;
    case ClipProperty::Rotation: {
        // The transform keeps the rotation normalised: a rotation asked for again is compared by
        // what the node kept of it last time; a new one is set (setting what a node already holds
        // changes none of its values). The same offset asks for the same rotation.
        Written& wr = written_[s];
        const glm::quat& r = pose.rot;
        if (wr.valid && SameBits(r, wr.offset) && SameBits(wr.kept, t.localRotation())) break;
        glm::quat q = slot.restRot * r;
        // A rotation that something else changed no longer matches kept, so it is set again.
        if (!wr.valid || !SameBits(q, wr.asked) || !SameBits(wr.kept, t.localRotation())) {
            t.SetLocalRotation(q);
            wr.kept = t.localRotation();
        }
        wr.offset = r;
        wr.asked = q;
        wr.valid = true;
        break;
    }
    case ClipProperty::Scale:
        if (glm::vec3 v = slot.restVec * pose.vec; !SameBits(v, t.localScale())) t.SetLocalScale(v);
        break;
    }
}

void Animator::WritePose() {
    const size_t n = slots_.size();
    const Slot* slots = slots_.data();
    Offset* work = work_.data();
    uint8_t* touched = touched_.data();
    // One layer at full weight, not fading (most animators, most frames): each slot's value is
    // the layer's output, written to its node at once.
    const bool direct = layers_.size() == 1 && ctrl_->layers()[0].weight >= 1 &&
                        !(layers_[0].fadeElapsed < layers_[0].fadeDuration);
    // Starting from rest gives a layer of partial weight something to blend with: weight 0.5 on an
    // added position of 4 gives 2.
    if (!direct)
        for (size_t s = 0; s < n; ++s) {
            work[s] = Identity(slots[s].property);
            touched[s] = 0;
        }
    for (size_t li = 0; li < layers_.size(); ++li) {
        const auto& layer = ctrl_->layers()[li];
        LayerRun& run = layers_[li];
        const auto& state = layer.states[static_cast<size_t>(run.state)];
        // The pointer stays good: std::map does not move its entries, and Bind clears the layers
        // along with the map. The lookup cannot miss, as Bind mapped each state's clip.
        if (run.channelsOfState != run.state) {
            run.channelOf = state.clip ? &channelOfSlot_.at(state.clip.get()) : nullptr;
            run.channelsOfState = run.state;
        }
        const int* channelOf = run.channelOf ? run.channelOf->data() : nullptr;
        const ClipChannel* channels = state.clip ? state.clip->channels().data() : nullptr;
        float clipTime = state.clip ? state.clip->ClipTime(run.time, state.loop) : 0;
        bool fading = run.fadeElapsed < run.fadeDuration;
        // Fading needs elapsed below duration, and elapsed starts at 0, so the divisor is above 0.
        float w = fading ? Smooth(run.fadeElapsed / run.fadeDuration) : 1;
        const bool whole = layer.weight >= 1;
        Sample* last = run.last.data();
        const Sample* from = run.from.data();
        glm::vec3* euler = run.euler.data();
        glm::quat* turn = run.turn.data();
        uint32_t* key = run.key.data();
        for (size_t s = 0; s < n; ++s) {
            ClipProperty prop = slots[s].property;
            // The state's own value: its clip's key, or the rest pose on the first layer (which
            // owns every node its clips touch); later layers leave other nodes to those below.
            // Made in place: this is the layer's output for the slot this frame.
            Sample& out = last[s];
            out = Sample{};
            // A state without a clip sets nothing, on the first layer too, so outside a fade it
            // writes no nodes.
            if (channelOf) {
                int ch = channelOf[s];
                if (ch >= 0) {
                    const ClipChannel& channel = channels[static_cast<size_t>(ch)];
                    glm::vec3 v = channel.Sample(clipTime, key[s]);
                    out.set = true;
                    if (prop == ClipProperty::Rotation) {
                        // A key held (a still channel, a clip at its end) turns the same angles
                        // again: the last ones' rotation is kept.
                        if (!SameBits(v, euler[s])) {
                            euler[s] = v;
                            turn[s] = channel.Turn(v);
                        }
                        out.value.rot = turn[s];
                    } else {
                        out.value.vec = v;
                    }
                } else if (li == 0) {
                    // If one state's clip raises an arm and the next state's clip has no channel
                    // for it, the arm goes back to rest instead of staying raised.
                    out = {Identity(prop), true};
                }
            }
            if (direct) {
                if (out.set) WriteNode(s, out.value);
                continue;
            }
            if (fading && (from[s].set || out.set)) {
                // A side with no value borrows what the layers below made, so an upper layer fades
                // in over them and back out to them.
                const Offset& a = from[s].set ? from[s].value : work[s];
                const Offset& b = out.set ? out.value : work[s];
                Offset blended = Blend(a, b, w, prop);
                out = {blended, true};
            }
            if (!out.set) continue;
            // With 2 from below, an output of 4 and weight 0.5 the slot gets 3; at full weight the
            // layer replaces what is below.
            work[s] = whole ? out.value : Blend(work[s], out.value, layer.weight, prop);
            touched[s] = 1;
        }
    }
    if (direct) return;
    for (size_t s = 0; s < n; ++s)
        if (touched[s]) WriteNode(s, work[s]);
}

void Animator::FireEvents(size_t layerIndex) {
    LayerRun& run = layers_[layerIndex];
    const auto& state = ctrl_->layers()[layerIndex].states[static_cast<size_t>(run.state)];
    double from = run.eventCursor;
    // Moved on before the calls: a handler that enters a state sets the cursor to -1, and storing
    // the time afterwards would lose that state's events at 0.
    run.eventCursor = run.time;
    if (!state.clip) return;
    // Holds the clip while due points into it, even if a handler replaces the controller.
    auto clip = state.clip;
    std::vector<const ClipEvent*> due;
    clip->ForEachEventBetween(from, run.time, state.loop,
                              [&](const ClipEvent& e, double) { due.push_back(&e); });
    // A count instead of the state's index, so that re-entering the same state also ends this
    // round.
    unsigned entries = run.entries;
    for (const ClipEvent* e : due) {
        // A handler may switch the state, the controller or the animator itself off.
        if (!IsAlive() || !isActiveAndEnabled() || layers_.size() <= layerIndex ||
            layers_[layerIndex].entries != entries)
            return;
        CallEvent(*e);
    }
}

void Animator::CallEvent(const ClipEvent& e) {
    // Gathered first, so handlers that add or remove components do not disturb the walk over the
    // list.
    std::vector<Component*> receivers;
    for (const auto& c : gameObject().componentsInternal())
        if (c->IsAlive() && c->type().FindMethod(e.method)) receivers.push_back(c.get());
    if (receivers.empty()) {
        WarnOnce("event " + e.method, "animation event \"" + e.method + "\" has no receiver");
        return;
    }
    for (Component* c : receivers)
        if (c->IsAlive()) c->type().FindMethod(e.method, e.args.size())->invoke(*c, e.args);
}

} // namespace br
