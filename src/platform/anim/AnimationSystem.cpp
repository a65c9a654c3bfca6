/*
 * Steps a world's animators once a frame and loads the clips and controllers they play, each kept
 * by name. Loading a controller pulls in its clips through a callback, so both end up in the same
 * system's caches and report into one error list. A failed load is kept as null, so its file is
 * read and its faults are reported once. The Define methods put parsed assets straight into those
 * caches. Animators join and leave through AddInternal and RemoveInternal, and the list is sorted
 * again only after one has joined.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <fstream>

#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace br {
namespace {

std::string ClipFile(const std::string& name) {
    return "anim/clips/" + name + ".json";
}
std::string ControllerFile(const std::string& name) {
    return "anim/controllers/" + name + ".json";
}

void LogAll(const std::vector<DataError>& errors) {
    for (const DataError& e : errors)
        Log::Error(e.ToString());
}

} // namespace

void AnimationSystem::Animate(float dt) {
    if (!sorted_) {
        std::sort(animators_.begin(), animators_.end(),
                  [](Animator* a, Animator* b) { return a->orderInternal() < b->orderInternal(); });
        sorted_ = true;
    }
    // A copy: clip events may enable or disable animators.
    auto list = animators_;
    // Each is tested at its turn: one disabled by an earlier animator's event is still in the copy
    // and must not step. One enabled during the loop is not in the copy and first steps next
    // frame.
    for (Animator* a : list)
        if (a->IsAlive() && a->isActiveAndEnabled()) a->StepInternal(dt);
}

void AnimationSystem::AddInternal(Animator* a) {
    // A second entry would step the animator twice a frame.
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) return;
    animators_.push_back(a);
    sorted_ = false;
}

void AnimationSystem::RemoveInternal(Animator* a) {
    // Erasing keeps the others in order, so sorted_ can stay as it is.
    std::erase(animators_, a);
}

bool AnimationSystem::ReadFile(const std::string& file, nlohmann::json& out,
                               std::vector<DataError>& errors) const {
    std::ifstream in(world().assetsDir() + "/" + file);
    if (!in) {
        errors.push_back({file, "", "cannot open the file"});
        return false;
    }
    try {
        out = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        errors.push_back({file, "", std::string("not valid JSON: ") + e.what()});
        return false;
    }
    return true;
}

std::shared_ptr<const AnimationClip> AnimationSystem::Clip(const std::string& name,
                                                           std::vector<DataError>& errors) {
    auto it = clips_.find(name);
    // The entry may hold null, which marks a load that failed.
    if (it != clips_.end()) return it->second;
    nlohmann::json doc;
    std::shared_ptr<const AnimationClip> clip;
    if (ReadFile(ClipFile(name), doc, errors)) clip = AnimationClip::Parse(name, doc, ClipFile(name), errors);
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(const std::string& name,
                                                                      std::vector<DataError>& errors) {
    auto it = controllers_.find(name);
    if (it != controllers_.end()) return it->second;
    nlohmann::json doc;
    std::shared_ptr<const AnimatorController> ctrl;
    if (ReadFile(ControllerFile(name), doc, errors)) {
        auto clips = [this, &errors](const std::string& clip, std::string& error) {
            auto c = Clip(clip, errors);
            // A clip that failed earlier adds no faults now, so this text is all that tells why
            // the controller is refused.
            if (!c) error = "clip \"" + clip + "\" is missing or faulty";
            return c;
        };
        ctrl = AnimatorController::Parse(name, doc, ControllerFile(name), clips, errors);
    }
    controllers_[name] = ctrl;
    return ctrl;
}

std::shared_ptr<const AnimationClip> AnimationSystem::Clip(const std::string& name) {
    std::vector<DataError> errors; // only a first load can add any
    auto clip = Clip(name, errors);
    LogAll(errors);
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(const std::string& name) {
    std::vector<DataError> errors; // only a first load can add any
    auto ctrl = Controller(name, errors);
    LogAll(errors);
    return ctrl;
}

bool AnimationSystem::DefineClip(const std::string& name, const nlohmann::json& doc,
                                 std::vector<DataError>& errors) {
    auto clip = AnimationClip::Parse(name, doc, "clip " + name, errors);
    // A faulty document leaves the present entry alone. Controllers parsed earlier keep the clip
    // they were given.
    if (clip) clips_[name] = clip;
    return clip != nullptr;
}

bool AnimationSystem::DefineController(const std::string& name, const nlohmann::json& doc,
                                       std::vector<DataError>& errors) {
    auto clips = [this, &errors](const std::string& clip, std::string& error) {
        auto c = Clip(clip, errors);
        if (!c) error = "clip \"" + clip + "\" is missing or faulty";
        return c;
    };
    auto ctrl = AnimatorController::Parse(name, doc, "controller " + name, clips, errors);
    // Animators already bound to this name keep the controller they hold, as they compare names
    // only.
    if (ctrl) controllers_[name] = ctrl;
    return ctrl != nullptr;
}

} // namespace br
