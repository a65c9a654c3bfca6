#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/UiRect.h"

namespace br {

class Canvas;
class Component;
class GameObject;
class Graphic;

// The interface of one world: every frame, after the every-frame calls and before the animation
// step, it hands pointer presses and releases to the widgets under the pointer (so a tap acts on
// what the last frame showed, before anything is animated further), and later draws every canvas into the
// frame's draw list (the renderer puts it over the 3D view). Made by the first Canvas; renders pending model
// pictures first. The pointer is only read, never consumed.
class UiSystem : public EngineSystem {
public:
    // Hands its draw list to the renderer, which puts it over the 3D view.
    explicit UiSystem(World& world);

    // Before the animation step: pointer events of this frame.
    void Interface() override { DispatchPointer(); }
    // Step 9: the draw list.
    void Render() override;

    // Bakes the glyphs of every label of the loaded scene (shown or not) at the window's canvas
    // scale and hands those atlases and every image's sprite to the GPU, so that no panel opened
    // later bakes or uploads in the middle of play. Runs when a scene is put in place.
    void PrepareScene();

    // Sends this frame's pointer press and release to the widgets.
    void DispatchPointer();
    // Rebuilds the draw list from the hierarchy as it is now.
    void BuildBatch();
    // This frame's draw list. Without a GPU backend it is built on first asking (nothing draws it).
    const UiBatch& batch();

    // A graphic that takes taps, with where it is on screen.
    struct Hit {
        Graphic* graphic;
        WidgetLayout layout;
    };
    // Every tap-taking graphic on screen as the interface stands now, bottom first (drawing order).
    // Walking for them also gives the buttons their looks, as drawing does.
    std::vector<Hit> TapTargets();
    // The topmost of those targets under a window point, or null.
    static GameObject* Topmost(const std::vector<Hit>& targets, glm::vec2 screen);
    // Every tap-taking graphic under a window point, topmost first.
    std::vector<Hit> RaycastAll(glm::vec2 screen);
    // The topmost tap-taking graphic's object under a window point, or null.
    GameObject* Raycast(glm::vec2 screen);

private:
    // The canvases drawn on their own, in drawing order.
    std::vector<Canvas*> DrawnCanvases() const;
    // Headless: gives every button the look drawing would give it this frame.
    void ApplyLooks();
    void Traverse(UiBatch* batch, std::vector<Hit>* hits);
    void VisitObject(GameObject& o, const WidgetLayout& parent, bool isRoot, float alpha, bool interactable,
                     bool blocks, UiBatch* batch, std::vector<Hit>* hits);

    UiBatch batch_;
    bool batchStale_ = false;
    Ref<GameObject> pressedObject_; // took the press: gets the release, and the click if released over it
};

} // namespace br
