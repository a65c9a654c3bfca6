#pragma once
#include <span>
#include <string_view>

namespace br {

class Transform;

// The roles of a humanoid character's body parts. Each role's node carries the role's name
// (docs/conventions.md), so a lookup by role is a lookup by name below the character's root.
enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};

// Node names of the roles, in enum order (also lets data name a role).
std::span<const char* const> EnumNames(HumanBodyBones*);
const char* BoneNodeName(HumanBodyBones bone);
// True when `name` is the node name of some role.
bool IsHumanBoneName(std::string_view name);
// The node of a role below `root` (depth first, `root` itself excluded), or null when the
// character has no such part.
Transform* FindHumanBone(const Transform& root, HumanBodyBones bone);
// The first node named `name` below `root`, depth first; `root` itself is not considered.
Transform* FindDescendant(const Transform& root, std::string_view name);

} // namespace br
