#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/EngineSystem.h"

namespace br {

class Animator;

// The animation step of one world (frame step 7) and its clip and controller assets, read from
// assets/anim/clips/NAME.json and assets/anim/controllers/NAME.json on first use and kept.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(World& world) : EngineSystem(world) {}

    // Steps every enabled animator in scene order; disabled ones keep their pose.
    void Animate(float dt) override;

    // The asset of that name, or null with the faults logged once (a faulty file stays faulty).
    std::shared_ptr<const AnimationClip> Clip(const std::string& name);
    std::shared_ptr<const AnimatorController> Controller(const std::string& name);
    // The same, adding the faults of a first load to `errors` instead of the log (--validate).
    std::shared_ptr<const AnimationClip> Clip(const std::string& name, std::vector<DataError>& errors);
    std::shared_ptr<const AnimatorController> Controller(const std::string& name,
                                                         std::vector<DataError>& errors);
    // Puts an asset made in code in place of (or before) a file of that name; false with faults.
    bool DefineClip(const std::string& name, const nlohmann::json& doc, std::vector<DataError>& errors);
    bool DefineController(const std::string& name, const nlohmann::json& doc, std::vector<DataError>& errors);

    // Engine only: animators join while enabled.
    void AddInternal(Animator* a);
    void RemoveInternal(Animator* a);

private:
    bool ReadFile(const std::string& file, nlohmann::json& out, std::vector<DataError>& errors) const;

    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::vector<Animator*> animators_;
    bool sorted_ = true;
};

} // namespace br
