/*
 * Maps humanoid body-part roles to node names and finds those nodes under a character's root. One
 * name table serves both the role-to-name lookup and the name test, and the role search is the
 * general descendant search given a name from that table.
 */
#include "platform/anim/HumanBones.h"

#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace br {
namespace {

// Indexed by the enum's value, so a role added or moved there needs the same change here.
constexpr std::array<const char*, 18> kBoneNames = {
    "Hips",     "Spine",         "Chest",         "Head",          "LeftUpperArm", "LeftLowerArm",
    "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",
    "LeftFoot", "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes",
};

} // namespace

std::span<const char* const> EnumNames(HumanBodyBones*) {
    return kBoneNames;
}

const char* BoneNodeName(HumanBodyBones bone) {
    return kBoneNames[static_cast<size_t>(bone)];
}

bool IsHumanBoneName(std::string_view name) {
    for (const char* n : kBoneNames)
        if (name == n) return true;
    return false;
}

Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        // A child's whole subtree is searched before its next sibling.
        if (Transform* found = FindDescendant(*c, name)) return found;
    }
    return nullptr;
}

Transform* FindHumanBone(const Transform& root, HumanBodyBones bone) {
    return FindDescendant(root, BoneNodeName(bone));
}

} // namespace br
