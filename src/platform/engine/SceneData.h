#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace br {

class World;

// A fault in a data file: the file, the JSON path inside it (as a JSON pointer) and what is wrong.
struct DataError {
    std::string file;
    std::string path;
    std::string message;
    std::string ToString() const { return file + ": " + (path.empty() ? "/" : path) + ": " + message; }
};

// Builds objects from the JSON data under assets/ (scenes, templates) and copies object trees.
// Built objects are detached: they get no moments until the world puts them in place.
//
// An object in data:
//   { "id": "door", "name": "Door", "tag": "Untagged", "active": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "TypeName", "enabled": true, "field": value, ... } ],
//     "children": [ ...objects... ], "buildOnActivation": false }
// A template copy: { "template": "enemy", ...any object keys above as overrides...,
//     "overrides": [ { "path": "Hips/Head", "active": false, "components": [ ... ] } ] }
// where listed components set fields on the first component of that type, or are added.
// A scene file: { "objects": [ ...objects... ] }; a template file is one object.
// References: "#id" (an id in the same file), "template:name", or a path of names from a root.
class SceneData {
public:
    explicit SceneData(World& world) : world_(world) {}

    // Builds a scene file (relative to the assets folder). On any fault nothing is kept.
    bool BuildScene(const std::string& file, std::vector<GameObject*>& roots, std::vector<DataError>& errors);
    // Builds the scene file at `path`; faults name it `file`.
    bool BuildSceneFile(const std::string& path, const std::string& file, std::vector<GameObject*>& roots,
                        std::vector<DataError>& errors);
    // Builds from a parsed document; `file` names it in errors.
    bool BuildDocument(const nlohmann::json& doc, const std::string& file, std::vector<GameObject*>& roots,
                       std::vector<DataError>& errors);
    // Builds assets/templates/NAME.json as a template object; null on a fault (a template that
    // holds a copy of itself, directly or through others, is one).
    GameObject* BuildTemplate(const std::string& name, std::vector<DataError>& errors);
    // True while that template is being built (a copy of it now would never end).
    bool BuildingTemplate(const std::string& name) const;
    // The root of template NAME alone, its keys and own components, for a copy whose content is
    // made when first activated; null when it cannot be built apart from its children (its root
    // is a copy of another template, has overrides or refers into its children) or on any fault.
    GameObject* BuildTemplateRoot(const std::string& name);
    // Eager: every template copy is built whole at once and every reference checked at load, as
    // --validate does (ValidateAll is eager while it runs). Otherwise a copy of a template marked
    // to be built on activation that is inactive, adds no children and overrides nothing below
    // its root gets its template's root now and the rest when first activated: that template is
    // built only then, and references into that content are checked and bound then (a fault
    // found then is logged as an error and the reference reads empty).
    void SetEager(bool eager) { eager_ = eager; }
    bool eager() const { return eager_; }
    // Copies a tree with fresh identities; references inside it are mapped to the copies. A copy of
    // an object built on activation (GameObject::buildOnActivation) that is inactive gets its
    // components but not its children: MakePendingContent makes them.
    GameObject* CopyTree(GameObject& original);
    // Makes the children of a copy whose content is pending, below it (detached like any copy,
    // with the shell's home and the scene order kept for them); references already made into
    // that content now point at the copies. Returns the children made.
    std::vector<GameObject*> MakePendingContent(GameObject& shell);
    // Frees built objects that never went into the world.
    void DiscardRoots(std::vector<GameObject*>& roots);
    // Loads every scene of the build list, every scene of the world's added scene folders and every
    // template, reporting every fault.
    std::vector<DataError> ValidateAll();
    // The scene files (*.json) of a folder, sorted; none when it is not a folder.
    static std::vector<std::string> SceneFilesIn(const std::string& folder);

    // Other data checkers (animation controllers, sound recipes, ...) join --validate here.
    using Validator = std::function<void(World&, std::vector<DataError>&)>;
    static void AddValidator(Validator v) { Validators().push_back(std::move(v)); }
    // Checks of what was built: --validate runs each on every scene and template it builds
    // (`file` names the data file), before the objects are freed.
    using TreeCheck =
        std::function<void(World&, GameObject& root, const std::string& file, std::vector<DataError>&)>;
    static void AddTreeCheck(TreeCheck check) { TreeChecks().push_back(std::move(check)); }

private:
    std::vector<GameObject*> Copy(const std::vector<GameObject*>& originals,
                                  GameObject::PendingContent* adopt, GameObject* shell);
    // The live objects below `root`.
    static size_t CountBelow(const GameObject& root);
    // Gives an object built from data the rotation its copy would have (a copy normalises it).
    static void SameAsCopied(GameObject& o);
    // Resolves the references kept for content about to be made from its now built template,
    // reporting faults; the copies made take their anchors over.
    static void BindDeferred(GameObject::PendingContent& pending);
    static std::vector<Validator>& Validators();
    static std::vector<TreeCheck>& TreeChecks();
    World& world_;
    std::vector<std::string> templatesInProgress_;
    bool eager_ = false;
};

} // namespace br
