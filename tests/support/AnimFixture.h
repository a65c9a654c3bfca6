/*
 * Lets a test see which clip events fired, when and with what argument, and gives it a skeleton to
 * animate. RegisterAnimTestTypes puts the animation types and the probe in the process-wide
 * registry, where the probe's methods are bound to names. Each bound method goes through Note,
 * which appends to one list in call order, and CountOf scans that list. MakeHumanoid builds plain
 * objects with no components added, so a test attaches its own Animator and probe to the root it
 * returns.
 */
#pragma once
// Shared fixtures for the animation tests: a component that records the clip events it receives,
// and a humanoid hierarchy with the body-part names of docs/conventions.md.
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br::test {

class EventProbe : public Component {
public:
    struct Call {
        std::string method;
        double time;
        int arg;
    };
    std::vector<Call> calls;

    static void Register(TypeBuilder<EventProbe>& t) {
        t.Method("Hit", &EventProbe::Hit);
        t.Method("Count", &EventProbe::Count);
        // The receivers the game's clips call.
        t.Method("ResetThrowAnim", &EventProbe::ResetThrowAnim);
        t.Method("WinFunction", &EventProbe::WinFunction);
        t.Method("DamagePlayer", &EventProbe::DamagePlayer);
        t.Method("ShootBullet", &EventProbe::ShootBullet);
        t.Method("PlayRandomClip", &EventProbe::PlayRandomClip);
        t.Method("ResetToWalking", &EventProbe::ResetToWalking);
        t.Method("ActiveCuttedLogo", &EventProbe::ActiveCuttedLogo);
    }
    // The time is the world's game time at the call, so a test can compare it with the event's
    // place in the clip. Methods without an argument record 0.
    void Note(const std::string& m, int arg = 0) { calls.push_back({m, world().time().time, arg}); }
    void Hit() { Note("Hit"); }
    void Count(int n) { Note("Count", n); }
    // Like the game's receivers, these clear the parameter that started their animation.
    void ResetThrowAnim() {
        Note("ResetThrowAnim");
        Clear("Throw");
    }
    void WinFunction() { Note("WinFunction"); }
    void DamagePlayer() { Note("DamagePlayer"); }
    void ShootBullet() {
        Note("ShootBullet");
        Clear("IsShoot");
    }
    // Looks for the Animator through the probe's own object. Without one, the call has still been
    // noted and no parameter changes.
    void Clear(const char* parameter) {
        if (auto* a = gameObject().GetComponent<Animator>()) a->SetBool(parameter, false);
    }
    void PlayRandomClip() { Note("PlayRandomClip"); }
    void ResetToWalking() { Note("ResetToWalking"); }
    void ActiveCuttedLogo() { Note("ActiveCuttedLogo"); }

    int CountOf(const std::string& m) const {
        int n = 0;
        for (auto& c : calls)
            n += c.method == m;
        return n;
    }
};

inline void RegisterAnimTestTypes() {
    RegisterAnimTypes(TypeRegistry::Get());
    TypeRegistry::Get().Add<EventProbe>("EventProbe");
}

// Root at the feet, hips 1 m up; limbs hang down from their joints.
inline GameObject* MakeHumanoid(World& w, const std::string& name) {
    GameObject* root = w.CreateObject(name);
    // Each offset is relative to the parent, so heights add up: hips 1.0, spine 1.1, chest 1.35,
    // head 1.65. An arm starts at 1.60 and its hand ends at 1.06; a foot is at 0.07 and its toes
    // at 0.02.
    auto add = [&](GameObject* parent, const char* n, glm::vec3 at) {
        GameObject* o = w.CreateObject(n, &parent->transform());
        o->transform().SetLocalPosition(at);
        return o;
    };
    GameObject* hips = add(root, "Hips", {0, 1.0f, 0});
    GameObject* spine = add(hips, "Spine", {0, 0.1f, 0});
    GameObject* chest = add(spine, "Chest", {0, 0.25f, 0});
    add(chest, "Head", {0, 0.3f, 0});
    for (int side = 0; side < 2; ++side) {
        // Left lies on negative X and the toes point to +Z, so the figure faces +Z.
        float x = side == 0 ? -1.f : 1.f;
        std::string s = side == 0 ? "Left" : "Right";
        GameObject* upperArm = add(chest, (s + "UpperArm").c_str(), {0.22f * x, 0.25f, 0});
        GameObject* lowerArm = add(upperArm, (s + "LowerArm").c_str(), {0, -0.28f, 0});
        add(lowerArm, (s + "Hand").c_str(), {0, -0.26f, 0});
        GameObject* upperLeg = add(hips, (s + "UpperLeg").c_str(), {0.1f * x, -0.05f, 0});
        GameObject* lowerLeg = add(upperLeg, (s + "LowerLeg").c_str(), {0, -0.45f, 0});
        GameObject* foot = add(lowerLeg, (s + "Foot").c_str(), {0, -0.43f, 0});
        add(foot, (s + "Toes").c_str(), {0, -0.05f, 0.14f});
    }
    return root;
}

} // namespace br::test
