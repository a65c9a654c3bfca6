/*
 * Turns JSON scene and template files into detached object trees, and copies such trees. A builder
 * makes one document in two passes, objects first and component fields second, gathering faults as
 * it goes; a document with faults in its objects or fields is discarded whole. Inactive copies
 * marked for building on activation carry a pending record instead of children, and that content
 * is copied from the template when it is asked for. References into such content hold empty life
 * anchors, which the real objects take over when they are made. Validation builds the build
 * scenes, the scene folders and the templates with the same code, then throws the trees away.
 */
#include "platform/engine/SceneData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {

using nlohmann::json;

bool IsComment(const std::string& key) {
    return !key.empty() && key[0] == '_';
}

// The keys accepted on an object description. A key missing from this list is reported as unknown,
// which rejects the document, so a new key must be added here as well as read below.
const char* const kObjectKeys[] = {"id",       "name",     "tag",       "active",
                                   "position", "rotation", "scale",     "components",
                                   "children", "template", "overrides", "buildOnActivation"};

bool IsObjectKey(const std::string& k) {
    for (const char* o : kObjectKeys)
        if (k == o) return true;
    return IsComment(k);
}

// Scene order numbers kept for content made from a template not built yet (its size is not known
// until then): room for that many objects. Order numbers only ever sort.
constexpr size_t kOrdersForUnbuiltContent = size_t{1} << 20;

// A template copy whose content can wait for its template to be built: one marked to be built on
// activation that is inactive, and neither adds children nor overrides objects below its root.
bool WaitsForActivation(const json& spec) {
    // A missing or non-boolean value matches neither true nor false. An object without "active"
    // therefore does not wait, as it starts out active.
    auto flag = [&](const char* key, bool value) {
        auto it = spec.find(key);
        return it != spec.end() && it->is_boolean() && it->get<bool>() == value;
    };
    return flag("buildOnActivation", true) && flag("active", false) && !spec.contains("children") &&
           !spec.contains("overrides");
}

// Escapes a key as a JSON Pointer step, so that a slash inside a key is not taken for a level in
// the reported path: "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Builds one document: objects first (so every reference can be resolved), fields second.
class DocumentBuilder : public RefResolver {
public:
    DocumentBuilder(World& world, SceneData& data, std::string file, std::vector<DataError>& errors)
        : world_(world), data_(data), file_(std::move(file)), errors_(errors) {}

    // Returns null when the description is too broken to make an object from. Lesser faults are
    // recorded and building goes on, so one run reports as many as it can. The object hangs below
    // the parent or is listed as a root, which is how a failed document finds everything it has to
    // discard.
    GameObject* BuildObject(const json& spec, const std::string& path, Transform* parent) {
        if (!spec.is_object()) {
            Fail(path, "expected an object description, got " + detail::DescribeJson(spec));
            return nullptr;
        }
        for (auto& [k, v] : spec.items())
            if (!IsObjectKey(k)) Fail(path + "/" + Escape(k), "unknown key \"" + k + "\"");

        GameObject* o = nullptr;
        if (spec.contains("template")) {
            const json& t = spec["template"];
            if (!t.is_string()) {
                Fail(path + "/template", "expected a template name");
                return nullptr;
            }
            // Stops endless recursion when a template contains itself, directly or through another
            // one: while A is being built and asks for B, a copy of A inside B is refused here.
            if (data_.BuildingTemplate(t.get<std::string>())) {
                Fail(path + "/template", "template \"" + t.get<std::string>() + "\" holds a copy of itself");
                return nullptr;
            }
            const std::string& name = t.get_ref<const std::string&>();
            // Content built on activation from a template not built yet: only the template's root
            // is built now, the rest when the copy is first activated.
            if (!data_.eager() && WaitsForActivation(spec))
                if ((o = data_.BuildTemplateRoot(name))) {
                    // The record names the template but has no source object yet. That combination
                    // is how the rest of the code recognises content whose template is still
                    // unbuilt.
                    auto pending = std::make_unique<GameObject::PendingContent>();
                    pending->templateName = name;
                    pending->objects = kOrdersForUnbuiltContent;
                    o->SetPendingContentInternal(std::move(pending));
                }
            // Also reached when the quick root-only build gave null. That build drops its own
            // faults, so the whole template has to be asked for before the copy can be called
            // faulty.
            if (!o) {
                GameObject* proto = world_.Template(name);
                if (!proto) {
                    Fail(path + "/template", "unknown or faulty template \"" + name + "\"");
                    return nullptr;
                }
                o = data_.CopyTree(*proto);
            }
            CollectBuilt(*o);
        } else {
            o = world_.NewObjectInternal("GameObject");
            built_.push_back(o);
        }
        if (parent)
            o->transform().SetParent(parent, false);
        else
            roots_.push_back(o);

        // Applied after the template was copied, so keys given here replace the template's values
        // and keys left out keep them.
        ApplyObjectKeys(*o, spec, path);
        bool isCopy = spec.contains("template");
        if (spec.contains("components"))
            QueueComponents(*o, spec["components"], path + "/components", isCopy);
        if (spec.contains("children")) {
            const json& children = spec["children"];
            if (!children.is_array())
                Fail(path + "/children", "expected a list of objects");
            else
                for (size_t i = 0; i < children.size(); ++i)
                    BuildObject(children[i], path + "/children/" + std::to_string(i), &o->transform());
        }
        // Overrides come after the children, so their paths can reach objects this description
        // adds as well as those that came from the template.
        if (spec.contains("overrides")) ApplyOverrides(*o, spec["overrides"], path + "/overrides");
        return o;
    }

    // Second pass: every field of every queued component, then the after-load hook.
    void SetFields() {
        // Entries run in the order they were queued. When a copy sets a field and an override
        // later sets the same field on the same component, the override's value stands.
        for (auto& p : pending_) {
            const TypeInfo& type = p.component->type();
            for (auto& [key, value] : p.spec->items()) {
                // These two were already used when the component was queued.
                if (key == "type" || key == "enabled") continue;
                // Some fields are named with a leading underscore; only other such keys are comments.
                const FieldInfo* f = type.FindField(key);
                if (!f && IsComment(key)) continue;
                std::string where = p.path + "/" + Escape(key);
                if (!f) {
                    Fail(where, "unknown field \"" + key + "\" on " + type.name);
                    continue;
                }
                // Kept in a member because a reference deferred while this field is set records
                // the place, so that a fault found at activation can still name it.
                fieldPath_ = where;
                std::string err = f->set(p.component, value, *this);
                if (!err.empty()) Fail(where, err);
            }
        }
        // The hooks wait until all fields in the document are set, so a hook can follow a
        // reference to a component listed later. A component queued twice, by a copy and by an
        // override, gets the call twice.
        for (Component* c : touched_)
            c->OnFieldsLoaded();
    }

    // Accepts three forms: "#id" for an id in this document, "template:name" for the template
    // object itself, and otherwise a path of names that starts at a root. Null comes with an error
    // text; when the path leads into content whose template is unbuilt, the lookup is also
    // remembered so that the caller can defer it.
    GameObject* ResolveObject(const std::string& text, std::string& error) override {
        // Forgets the previous lookup, so that a failure here cannot be deferred to the target of
        // an earlier reference.
        deferral_.reset();
        if (text.rfind('#', 0) == 0) {
            auto it = ids_.find(text.substr(1));
            if (it != ids_.end()) return it->second;
            error = "dangling reference \"" + text + "\": no object has that id in this file";
            return nullptr;
        }
        // The prefix is 9 characters long, hence the substr(9) for the name.
        if (text.rfind("template:", 0) == 0) {
            GameObject* t = world_.Template(text.substr(9));
            if (!t) error = "unknown or faulty template \"" + text.substr(9) + "\"";
            return t;
        }
        // "A/B/C" splits into the root name "A" and the rest "B/C". Plain "A" and "A/" both leave
        // the rest empty, which means the root itself.
        std::string first = text.substr(0, text.find('/'));
        std::string rest = text.size() > first.size() ? text.substr(first.size() + 1) : "";
        // Several roots may share a name. They are tried in order and the first that holds the
        // full path wins; a path that stops at unbuilt content is used only when no root resolves
        // it, and then the first such root counts.
        std::optional<Deferral> deferral;
        for (GameObject* r : roots_) {
            if (r->name() != first) continue;
            GameObject* shell = nullptr;
            GameObject* unbuilt = nullptr;
            std::string_view below;
            if (GameObject* o = FindBelow(*r, rest, shell, unbuilt, below)) {
                // The object found belongs to a template, not to this scene. Noting its waiting
                // copy lets PendingAnchor hand out an anchor for the future object instead.
                if (shell) pendingTargets_[o] = shell;
                return o;
            }
            if (unbuilt && !deferral) deferral = Deferral{unbuilt, std::string(below), nullptr, text};
        }
        // During validation nothing gets activated, so a wrong path has to be found now. A path
        // that is missing in the template drops the deferral and becomes an ordinary dangling
        // reference.
        if (deferral && data_.eager()) {
            // Checked at once against the template the content will be made from.
            GameObject* t = world_.Template(deferral->shell->pendingContentInternal()->templateName);
            Transform* at = t ? t->transform().Find(deferral->below) : nullptr;
            if (!at)
                deferral.reset();
            else
                deferral->inTemplate = &at->gameObject();
        }
        if (!deferral) {
            error = "dangling reference \"" + text + "\": no object at that path";
            return nullptr;
        }
        // The error is set along with the deferral: a caller that does not go on to defer the
        // reference has a message to report.
        deferral_ = std::move(deferral);
        error = "\"" + text + "\" is made only when its content is activated";
        return nullptr;
    }

    // Turns the lookup that just failed into an anchor the field can hold at once and that gets
    // its target when the content is made. Null with the error untouched means there was nothing
    // to defer; null after a refused pick or a template shell means the reference is faulty. It
    // has to follow its ResolveObject call directly, since the next lookup overwrites the
    // remembered one.
    std::shared_ptr<LifeAnchor> DeferLastReference(const std::string& key, TargetPick pick,
                                                   std::string& error) override {
        if (!deferral_) return nullptr;
        Deferral d = std::move(*deferral_);
        deferral_.reset();
        // Runs the field's own choice on the template's object, so that validation also finds a
        // path that exists but does not hold what the field wants.
        if (d.inTemplate && !pick(*d.inTemplate, error)) return nullptr;
        if (d.shell->homeInternal() == GameObject::Home::Template) {
            // A copy of this template would hold a reference no one binds.
            error = "\"" + d.text + "\" leads into content made from template \"" +
                    d.shell->pendingContentInternal()->templateName +
                    "\" only on activation, which a template cannot refer into";
            return nullptr;
        }
        // "A/B/" names what "A/B" names.
        if (!d.below.empty() && d.below.back() == '/') d.below.pop_back();
        // References with the same path and key share one record and so one anchor. This matters
        // because an object can take over only one anchor; a second one for the same target would
        // stay empty.
        auto& list = d.shell->pendingContentInternal()->deferred;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& r) { return r->path == d.below && r->key == key; });
        if (it == list.end()) {
            auto r = std::make_shared<DeferredReference>();
            r->path = d.below;
            r->key = key;
            // An anchor without a target, so the reference reads empty until Copy gives this
            // anchor to the new object.
            r->anchor = std::make_shared<LifeAnchor>();
            it = list.insert(list.end(), std::move(r));
        }
        (*it)->uses.push_back(
            {std::move(pick), d.text, file_ + ": " + (fieldPath_.empty() ? "/" : fieldPath_)});
        return (*it)->anchor;
    }

    // For a target found inside a template in place of content still to be made, gives the anchor
    // its copy will take over. The reference then reads empty until activation rather than
    // pointing at the template. Null means the target is an ordinary one and can be referred to
    // directly.
    std::shared_ptr<LifeAnchor> PendingAnchor(const Object& target) override {
        if (pendingTargets_.empty()) return nullptr;
        const GameObject* o = dynamic_cast<const GameObject*>(&target);
        // A target is either an object or a component, so what is not a GameObject is taken as a
        // Component and looked up by its owner.
        if (!o) o = &static_cast<const Component&>(target).gameObject();
        auto it = pendingTargets_.find(o);
        if (it == pendingTargets_.end()) return nullptr;
        GameObject::PendingContent* pending = it->second->pendingContentInternal();
        if (!pending) return nullptr;
        // Keyed by the exact target, so an object and each of its components get separate anchors,
        // while repeated references to one target share theirs.
        auto& anchor = pending->anchors[&target];
        if (!anchor) anchor = std::make_shared<LifeAnchor>();
        return anchor;
    }

    // The object at a path of names below `from`. Past a copy whose content is not made yet the
    // walk goes on in the template that content will be copied from, and `shell` is that copy.
    // When that template is not built yet the walk stops: null, with `unbuilt` set to the copy
    // and `below` to the path left below it.
    static GameObject* FindBelow(GameObject& from, std::string_view path, GameObject*& shell,
                                 GameObject*& unbuilt, std::string_view& below) {
        // An empty path returns the starting object itself, even when its content is still
        // waiting.
        GameObject* at = &from;
        while (!path.empty()) {
            // Tested before the source is entered, because content known only by template name has
            // no objects to walk through.
            if (at->contentPending() && !at->pendingContentInternal()->templateName.empty()) {
                if (!shell) { // not inside content that is itself waiting to be made
                    unbuilt = at;
                    below = path;
                }
                return nullptr;
            }
            // Only the outermost waiting copy is recorded and entered. Its pending record is the
            // one that can be given anchors; a second waiting copy met inside the source is not
            // entered.
            if (!shell && at->contentPending()) {
                shell = at;
                at = at->pendingContentInternal()->source.Get();
                if (!at) return nullptr;
            }
            // "B/C" looks up "B" and leaves "C" for the next round. Without a slash the whole
            // remainder is the name and the path becomes empty, which ends the loop.
            size_t slash = path.find('/');
            Transform* next = at->transform().Find(path.substr(0, slash));
            if (!next) return nullptr;
            at = &next->gameObject();
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return at;
    }

    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<GameObject*>& built() const { return built_; }
    bool failed() const { return failed_; }

private:
    struct Pending {
        Component* component;
        // Points into the parsed document, which therefore has to stay alive and unchanged until
        // SetFields has run.
        const json* spec;
        std::string path;
    };
    // The last reference resolved, when it leads into content of a template not built yet.
    struct Deferral {
        // The copy whose content is still to be made; its pending record receives the deferred
        // reference.
        GameObject* shell;
        // The path left to walk below that copy.
        std::string below;
        GameObject* inTemplate; // the object at that path in the template, when checked at once
        // The reference as written in the file, for messages.
        std::string text;
    };

    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back({file_, path, message});
        failed_ = true;
    }

    void CollectBuilt(GameObject& o) {
        built_.push_back(&o);
        for (Transform* c : o.transform().children())
            CollectBuilt(c->gameObject());
    }

    // Reads one optional key. Both a missing key and a value of the wrong kind leave "present"
    // false, so the caller applies nothing; only the second is recorded as a fault.
    template <class V>
    void ReadValue(const json& spec, const char* key, const std::string& path, V& out, bool& present) {
        present = spec.contains(key);
        if (!present) return;
        std::string err = FieldCodec<V>::Set(out, spec[key], *this);
        if (!err.empty()) {
            Fail(path + "/" + key, err);
            present = false;
        }
    }

    void ApplyObjectKeys(GameObject& o, const json& spec, const std::string& path) {
        bool has;
        std::string s;
        ReadValue(spec, "name", path, s, has);
        if (has) o.SetName(s);
        ReadValue(spec, "tag", path, s, has);
        if (has) o.SetTag(s);
        ReadValue(spec, "id", path, s, has);
        if (has) {
            // The later object takes over the id in the map, so building can go on and find more
            // faults. The recorded error still rejects the document.
            if (ids_.count(s)) Fail(path + "/id", "id \"" + s + "\" is used twice in this file");
            ids_[s] = &o;
            o.SetDataId(s);
        }
        bool active = true;
        ReadValue(spec, "active", path, active, has);
        if (has) o.SetActive(active);
        bool onActivation = false;
        ReadValue(spec, "buildOnActivation", path, onActivation, has);
        if (has) o.SetBuildOnActivation(onActivation);
        glm::vec3 v{0};
        ReadValue(spec, "position", path, v, has);
        if (has) o.transform().SetLocalPosition(v);
        glm::quat q{1, 0, 0, 0};
        ReadValue(spec, "rotation", path, q, has);
        if (has) o.transform().SetLocalRotation(q);
        ReadValue(spec, "scale", path, v, has);
        if (has) o.transform().SetLocalScale(v);
    }

    // Creates or finds the components now and leaves their fields for SetFields, since a field may
    // refer to an object further down the file. Each bad entry is reported and skipped, and the
    // rest are still read.
    void QueueComponents(GameObject& o, const json& list, const std::string& path, bool merge) {
        if (!list.is_array()) {
            Fail(path, "expected a list of components");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& spec = list[i];
            std::string where = path + "/" + std::to_string(i);
            if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
                Fail(where, "a component needs a \"type\" name");
                continue;
            }
            std::string typeName = spec["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Get().Find(typeName);
            if (!type) {
                Fail(where + "/type", "unknown component type \"" + typeName + "\"");
                continue;
            }
            // On a template copy (and in overrides) a listed type sets fields on the existing component.
            Component* c = merge ? o.GetComponentByType(*type) : nullptr;
            // With merging, a listed type the copy does not have yet is added like on a plain
            // object.
            if (!c) {
                if (!type->create) {
                    Fail(where + "/type", "component type \"" + typeName + "\" cannot be made from data");
                    continue;
                }
                c = o.AddComponentOfType(*type);
            }
            if (spec.contains("enabled")) {
                if (!spec["enabled"].is_boolean())
                    Fail(where + "/enabled", "expected true or false");
                else
                    c->SetEnabled(spec["enabled"].get<bool>());
            }
            pending_.push_back({c, &spec, where});
            touched_.push_back(c);
        }
    }

    // Applies each entry to an object below the copy, using the same steps as for an ordinary
    // object. Components are merged here, so naming a type changes the existing one. A path that
    // finds nothing is a fault of that entry only, and the next entries are still applied.
    void ApplyOverrides(GameObject& root, const json& list, const std::string& path) {
        if (!list.is_array()) {
            Fail(path, "expected a list of overrides");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& o = list[i];
            std::string where = path + "/" + std::to_string(i);
            if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
                Fail(where, "an override needs a \"path\" below the copy");
                continue;
            }
            std::string p = o["path"].get<std::string>();
            // An empty path means the copy itself.
            Transform* t = p.empty() ? &root.transform() : root.transform().Find(p);
            if (!t) {
                Fail(where + "/path", "no object \"" + p + "\" below \"" + root.name() + "\"");
                continue;
            }
            for (auto& [k, v] : o.items())
                if (k != "path" && k != "components" && !IsObjectKey(k))
                    Fail(where + "/" + Escape(k), "unknown key \"" + k + "\"");
            ApplyObjectKeys(t->gameObject(), o, where);
            if (o.contains("components"))
                QueueComponents(t->gameObject(), o["components"], where + "/components", true);
            if (o.contains("children")) {
                const json& children = o["children"];
                if (!children.is_array())
                    Fail(where + "/children", "expected a list of objects");
                else
                    for (size_t c = 0; c < children.size(); ++c)
                        BuildObject(children[c], where + "/children/" + std::to_string(c), t);
            }
        }
    }

    World& world_;
    SceneData& data_;
    std::string file_;
    std::vector<DataError>& errors_;
    // Filled only from ids written in this document. Ids that objects bring along from a template
    // copy are not in it, so "#id" cannot reach them.
    std::unordered_map<std::string, GameObject*> ids_;
    // Objects resolved inside content not made yet, and the copy whose content they are.
    std::unordered_map<const GameObject*, GameObject*> pendingTargets_;
    // Objects built without a parent, in file order. Reference paths start from them, and a failed
    // build discards through them.
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> built_;
    std::vector<Pending> pending_;
    std::vector<Component*> touched_;
    std::optional<Deferral> deferral_;
    std::string fieldPath_; // the field being set, for faults found later
    bool failed_ = false;
};

// The whole file at once: parsing text in memory is several times quicker than from a stream.
bool ReadText(const std::string& fullPath, std::string& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return true;
}

// On failure adds a single error, with an empty path because no place in the document can be
// named, and returns false.
bool ReadJsonFile(const std::string& fullPath, const std::string& file, json& out,
                  std::vector<DataError>& errors) {
    std::string text;
    if (!ReadText(fullPath, text)) {
        errors.push_back({file, "", "cannot open the file"});
        return false;
    }
    try {
        out = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers beyond a double ("1e999") alike.
        errors.push_back({file, "", std::string("not valid JSON: ") + e.what()});
        return false;
    }
    return true;
}

} // namespace

// Sorted because directory iteration has no fixed order, and callers should see the same order on
// each run. A folder that cannot be read gives an empty list, as the error code form does not
// throw.
std::vector<std::string> SceneData::SceneFilesIn(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool SceneData::BuildScene(const std::string& file, std::vector<GameObject*>& roots,
                           std::vector<DataError>& errors) {
    return BuildSceneFile(world_.assetsDir() + "/" + file, file, roots, errors);
}

// The path is what gets opened; the file is only the name that errors carry.
bool SceneData::BuildSceneFile(const std::string& path, const std::string& file,
                               std::vector<GameObject*>& roots, std::vector<DataError>& errors) {
    json doc;
    if (!ReadJsonFile(path, file, doc, errors)) return false;
    return BuildDocument(doc, file, roots, errors);
}

// Appends to the caller's roots only when the whole document built without faults. Otherwise
// everything made is discarded and the roots stay as they were.
bool SceneData::BuildDocument(const json& doc, const std::string& file, std::vector<GameObject*>& roots,
                              std::vector<DataError>& errors) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors.push_back({file, "", "a scene needs an \"objects\" list"});
        return false;
    }
    for (auto& [k, v] : doc.items())
        if (k != "objects" && k != "name" && !IsComment(k))
            errors.push_back({file, "/" + Escape(k), "unknown key \"" + k + "\""});
    // Counted after the check of the top-level keys, so an unknown key there is reported but does
    // not by itself reject the scene.
    size_t before = errors.size();
    DocumentBuilder b(world_, *this, file, errors);
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        b.BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr);
    // Runs even after faults in the object pass, so that one attempt reports both kinds.
    b.SetFields();
    if (errors.size() != before) {
        // A copy, because the builder's list is read-only and DiscardRoots empties the one it
        // gets.
        auto built = b.roots();
        DiscardRoots(built);
        return false;
    }
    roots.insert(roots.end(), b.roots().begin(), b.roots().end());
    return true;
}

bool SceneData::BuildingTemplate(const std::string& name) const {
    return std::find(templatesInProgress_.begin(), templatesInProgress_.end(), name) !=
           templatesInProgress_.end();
}

// Builds a template from its file and returns the detached root, or null with the faults added.
// Nothing is cached here: each call builds a new tree that the caller has to keep or discard.
GameObject* SceneData::BuildTemplate(const std::string& name, std::vector<DataError>& errors) {
    std::string file = "templates/" + name + ".json";
    if (BuildingTemplate(name)) {
        errors.push_back({file, "", "the template holds a copy of itself"});
        return nullptr;
    }
    templatesInProgress_.push_back(name);
    // Takes the name off again on each way out, including the early returns. Nested builds finish
    // in reverse order, so the last entry is the one this call added.
    struct Done {
        std::vector<std::string>& list;
        ~Done() { list.pop_back(); }
    } done{templatesInProgress_};
    json doc;
    if (!ReadJsonFile(world_.assetsDir() + "/" + file, file, doc, errors)) return nullptr;
    size_t before = errors.size();
    DocumentBuilder b(world_, *this, file, errors);
    GameObject* root = b.BuildObject(doc, "", nullptr);
    b.SetFields();
    if (!root || errors.size() != before) {
        auto built = b.roots();
        DiscardRoots(built);
        return nullptr;
    }
    // The list grows while it is walked, so it goes by index; an iterator could be invalidated by
    // the push. Every object below the root gets marked, which is how copying later tells template
    // objects from scene objects.
    std::vector<GameObject*> all{root};
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->SetHomeInternal(GameObject::Home::Template);
        for (Transform* c : all[i]->transform().children())
            all.push_back(&c->gameObject());
    }
    return root;
}

// Builds only the root object of a template, for a copy whose children can wait. Any trouble gives
// null without a report, and the caller then falls back to the whole template. Besides unreadable
// files this covers a root whose fields refer to its own children: they were not read, so the
// reference fails.
GameObject* SceneData::BuildTemplateRoot(const std::string& name) {
    std::string file = "templates/" + name + ".json";
    std::string text;
    if (!ReadText(world_.assetsDir() + "/" + file, text)) return nullptr;
    json doc;
    try {
        // The children are skipped as they are read.
        auto skipChildren = [](int depth, json::parse_event_t event, json& parsed) {
            // Depth 1 holds the keys of the outermost object, and refusing a key drops its value
            // too. A key called "children" deeper down, such as inside a component, is kept.
            return !(depth == 1 && event == json::parse_event_t::key && parsed == "children");
        };
        doc = json::parse(text, skipChildren, true, /*ignore_comments=*/true);
    } catch (const json::exception&) {
        return nullptr;
    }
    // A root copied from another template, or with overrides below it, is built whole.
    if (!doc.is_object() || doc.contains("template") || doc.contains("overrides")) return nullptr;
    // A local list, so that faults of this attempt do not reach the caller's errors.
    std::vector<DataError> errors;
    DocumentBuilder b(world_, *this, file, errors);
    GameObject* root = b.BuildObject(doc, "", nullptr);
    b.SetFields();
    if (!root || !errors.empty()) {
        auto built = b.roots();
        DiscardRoots(built);
        return nullptr;
    }
    // The usual way copies the root from a built template, which sets the rotation one more time
    // than building it directly does.
    SameAsCopied(*root);
    return root;
}

// Setting a rotation to itself is not idle: the setter normalises it again, which can change the
// last bits. This gives an object made directly the same value as one that went through a further
// copy.
void SceneData::SameAsCopied(GameObject& o) {
    o.transform().SetLocalRotation(o.transform().localRotation());
}

GameObject* SceneData::CopyTree(GameObject& original) {
    return Copy({&original}, nullptr, nullptr).front();
}

// Makes the children a waiting copy was created without and returns the new direct children, or an
// empty list when there is nothing to make. In order: take the record, find the template if only
// its name is known, bind deferred references, copy, attach, then number the objects.
std::vector<GameObject*> SceneData::MakePendingContent(GameObject& shell) {
    std::vector<GameObject*> made;
    // Taken off the shell first, so a second call finds no record and makes nothing.
    std::unique_ptr<GameObject::PendingContent> pending = shell.TakePendingContentInternal();
    if (!pending) return made;
    if (!pending->templateName.empty()) {
        pending->source = world_.Template(pending->templateName); // built once, kept for later copies
        if (!pending->source)
            Log::Error("content of \"" + shell.name() + "\": template \"" + pending->templateName +
                       "\" cannot be built; it stays empty");
        // Has to come before the copy, which hands out anchors from the list this fills. It also
        // runs when the template could not be built, so that each reference waiting for the
        // content is reported.
        BindDeferred(*pending);
    }
    GameObject* source = pending->source.Get();
    if (!source) return made;
    std::vector<GameObject*> children;
    for (Transform* child : source->transform().children())
        if (child->gameObject().IsAlive()) children.push_back(&child->gameObject());
    if (children.empty()) return made;
    made = Copy(children, pending.get(), &shell);
    for (GameObject* c : made)
        c->transform().SetParent(&shell.transform(), false); // still detached: no moments
    // The numbers start where the shell's record says, so late content sorts into the place that
    // was kept for it.
    uint64_t order = pending->firstOrder;
    // Only content known by template name can outgrow its room, as its size was assumed. For other
    // content the objects were counted when the record was made.
    if (!pending->templateName.empty() && CountBelow(*source) > pending->objects)
        Log::Error("content of \"" + shell.name() + "\" has more than " + std::to_string(pending->objects) +
                   " objects: its place in the scene order overlaps what follows it");
    // Numbers each object before its children and finishes one branch before the next. The
    // children go onto the stack in reverse so that the first comes off first: A with children A1
    // and A2, followed by B, gets the order A, A1, A2, B.
    for (GameObject* c : made)
        for (std::vector<GameObject*> todo{c}; !todo.empty();) {
            GameObject* g = todo.back();
            todo.pop_back();
            g->SetHomeInternal(shell.homeInternal());
            g->SetOrderInternal(order++);
            // Content a copy of its first holder makes used to be copied twice: into that holder
            // (a template), then from there. Each copy normalises every rotation once more and
            // play depends on them to the last bit, so they get that copy's normalisation.
            if (pending->copied) SameAsCopied(*g);
            const auto& kids = g->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                todo.push_back(&(*it)->gameObject());
        }
    return made;
}

// Counts the living objects below the root, not the root itself. A destroyed object is left out
// with everything under it, matching what Copy would skip.
size_t SceneData::CountBelow(const GameObject& root) {
    size_t n = 0;
    std::vector<const GameObject*> todo{&root};
    while (!todo.empty()) {
        const GameObject* at = todo.back();
        todo.pop_back();
        for (Transform* child : at->transform().children())
            if (child->gameObject().IsAlive()) {
                ++n;
                todo.push_back(&child->gameObject());
            }
    }
    return n;
}

// Finds the targets of deferred references in the template that is now built and files their
// anchors under those targets, where Copy looks for them. Without a source each use is reported as
// dangling and its reference stays empty.
void SceneData::BindDeferred(GameObject::PendingContent& pending) {
    GameObject* source = pending.source.Get();
    for (const auto& d : pending.deferred) {
        Transform* at = source ? source->transform().Find(d->path) : nullptr;
        Object* target = nullptr;
        // Each use is checked with its own pick, so every failing field is reported under its own
        // place. One that succeeds is enough to bind the shared anchor.
        for (const DeferredReference::Use& use : d->uses) {
            std::string error;
            Object* picked = at ? use.pick(at->gameObject(), error) : nullptr;
            if (!at) error = "dangling reference \"" + use.text + "\": no object at that path";
            if (picked)
                target = picked;
            else
                Log::Error(use.where + ": " + error + " (found when its content was made; it reads empty)");
        }
        if (!target) continue;
        // The copy of the target takes the anchor over as it is made (see Copy).
        auto& anchor = pending.anchors[target];
        if (anchor)
            Log::Error(d->uses.front().where + ": \"" + d->uses.front().text +
                       "\" leads where references of another kind lead; it reads empty");
        else
            anchor = d->anchor;
    }
    pending.deferred.clear();
}

// Copies trees in three steps: clone all objects and components, copy the fields with references
// mapped to the clones, then run the after-load hooks. With a pending record the clones also take
// over the anchors waiting for them, and the shell stands in for the content's original root. The
// returned roots are detached and in the order of the originals.
std::vector<GameObject*> SceneData::Copy(const std::vector<GameObject*>& originals,
                                         GameObject::PendingContent* adopt, GameObject* shell) {
    std::unordered_map<Object*, Object*> map;
    // Made below a shell: references to the content's own root (and its components) mean the shell.
    if (GameObject* source = adopt && shell ? adopt->source.Get() : nullptr) {
        // The shell already exists as the copy of this root, so it is mapped rather than cloned.
        // Components are paired by position, and only where the type names agree; extra ones on
        // the shell have no counterpart.
        map[source] = shell;
        auto& from = source->componentsInternal();
        auto& to = shell->componentsInternal();
        for (size_t i = 0; i < from.size() && i < to.size(); ++i)
            if (from[i]->type().name == to[i]->type().name) map[from[i].get()] = to[i].get();
    }
    std::vector<std::pair<Component*, const Component*>> comps;
    // Template objects whose copies are made only on activation (their children are not copied now).
    std::vector<const GameObject*> deferred;
    // Called straight after an object or component is created, before fields are copied, because
    // an anchor can be taken over only while no reference holds the new object's own.
    auto take = [adopt](const Object& src, Object& copy) {
        if (!adopt) return;
        auto it = adopt->anchors.find(&src);
        if (it != adopt->anchors.end()) copy.AdoptAnchorInternal(it->second);
    };
    // The lambda receives itself as an argument, as a lambda has no name of its own to recurse
    // with.
    auto clone = [&](auto& self, GameObject& src, Transform* parent) -> GameObject* {
        GameObject* g = world_.NewObjectInternal(src.name());
        take(src, *g);
        g->SetTag(src.tag());
        g->SetDataId(src.dataId());
        g->SetActive(src.activeSelf());
        g->SetBuildOnActivation(src.buildOnActivation());
        g->transform().SetLocalPosition(src.transform().localPosition());
        g->transform().SetLocalRotation(src.transform().localRotation());
        g->transform().SetLocalScale(src.transform().localScale());
        if (parent) g->transform().SetParent(parent, false);
        map[&src] = g;
        for (auto& c : src.componentsInternal()) {
            if (!c->IsAlive()) continue;
            const TypeInfo& t = c->type();
            if (!t.create) {
                Log::Error("cannot copy a " + t.name + " on \"" + src.name() +
                           "\": its type is not registered");
                continue;
            }
            Component* n = g->AddComponentOfType(t);
            take(*c, *n);
            n->SetEnabled(c->enabled());
            map[c.get()] = n;
            comps.emplace_back(n, c.get());
        }
        // Content built on activation: the children wait for the first activation of the copy.
        if (const GameObject::PendingContent* p = src.pendingContentInternal();
            p && !p->templateName.empty()) {
            auto pending = std::make_unique<GameObject::PendingContent>();
            pending->templateName = p->templateName;
            pending->objects = p->objects;
            pending->copied = true;
            g->SetPendingContentInternal(std::move(pending));
            return g;
        }
        // When the original is itself a waiting copy it has no children to copy, so the new record
        // points at the source that the original's content would come from.
        const GameObject* source = &src;
        if (const GameObject::PendingContent* p = src.pendingContentInternal()) source = p->source.Get();
        if (source && (src.contentPending() || (src.buildOnActivation() && !src.activeSelf()))) {
            auto pending = std::make_unique<GameObject::PendingContent>();
            pending->source = const_cast<GameObject*>(source);
            // An exact count, as the source is already built. It tells how many order numbers the
            // content will need.
            pending->objects = CountBelow(*source);
            g->SetPendingContentInternal(std::move(pending));
            // Remembered so that a reference from the copied part into this content can be
            // recognised below.
            deferred.push_back(source);
            return g;
        }
        for (Transform* child : src.transform().children())
            if (child->gameObject().IsAlive()) self(self, child->gameObject(), &g->transform());
        return g;
    };
    // All originals are cloned into one map before any field is copied, so references between
    // siblings, in either direction, lead to the clones.
    std::vector<GameObject*> roots;
    for (GameObject* o : originals)
        roots.push_back(clone(clone, *o, nullptr));
    // References are mapped to the copies; one into content not copied with them (deferred now, or
    // outside the content made now) would otherwise point at a template object: it reads empty.
    const Transform* madeRoot = adopt && adopt->source ? &adopt->source->transform() : nullptr;
    // Climbs to the top of the template, because the content may come from an object deep inside
    // it and a reference can lead to any other part of that tree.
    while (madeRoot && madeRoot->parent())
        madeRoot = madeRoot->parent();
    // True for a template object that lies in content left for later, or elsewhere in the template
    // the content is being made from. Objects outside templates are not caught, nor are objects in
    // unrelated templates.
    auto outside = [&](Object* o) {
        if (deferred.empty() && !madeRoot) return false;
        const GameObject* g = dynamic_cast<const GameObject*>(o);
        if (!g) g = &static_cast<const Component*>(o)->gameObject();
        if (g->homeInternal() != GameObject::Home::Template) return false;
        const Transform* top = &g->transform();
        // Climbs from the object to its root. A deferred object met on the way settles it;
        // otherwise the last one reached is the root that is compared.
        for (const Transform* t = top; t; t = t->parent()) {
            top = t;
            if (std::find(deferred.begin(), deferred.end(), &t->gameObject()) != deferred.end()) return true;
        }
        return top == madeRoot;
    };
    // A reference to something copied moves to the clone, and one into content left out becomes
    // null. Everything else stays as it is, for example a field that holds another template to
    // make copies from.
    RefRemap remap = [&](Object* o) -> Object* {
        auto it = map.find(o);
        if (it != map.end()) return it->second;
        if (outside(o)) {
            Log::Error("copy of \"" + originals.front()->name() +
                       "\": a reference leads into content made on activation apart from it; it reads empty");
            return nullptr;
        }
        return o;
    };
    for (auto& pair : comps) {
        // Named copies: lambdas may not capture structured bindings with every compiler we build with.
        Component* dst = pair.first;
        const Component* src = pair.second;
        src->type().ForEachField([&](const FieldInfo& f) {
            if (f.copy) f.copy(*dst, *src, remap);
        });
    }
    // A separate loop, so that a hook sees the finished fields of the other clones too.
    for (auto& [dst, src] : comps)
        dst->OnFieldsLoaded();
    return roots;
}

// Also empties the list, so the caller is not left with pointers to discarded objects.
void SceneData::DiscardRoots(std::vector<GameObject*>& roots) {
    for (GameObject* r : roots)
        world_.DiscardDetachedInternal(r);
    roots.clear();
}

// Builds scenes from the build list, then those in the extra folders, then the templates,
// collecting the faults of all of them. Tree checks run only on trees that built, and each tree is
// discarded afterwards.
std::vector<DataError> SceneData::ValidateAll() {
    std::vector<DataError> errors;
    // Restores the earlier value on leaving, even through an exception, so that later loads defer
    // content again.
    struct Eager {
        bool& flag;
        bool was;
        ~Eager() { flag = was; }
    } eager{eager_, eager_};
    eager_ = true;
    auto checkScene = [&](const std::string& path, const std::string& file) {
        std::vector<GameObject*> roots;
        if (BuildSceneFile(path, file, roots, errors)) {
            for (GameObject* r : roots)
                for (auto& check : TreeChecks())
                    check(world_, *r, file, errors);
            DiscardRoots(roots);
        }
    };
    for (const std::string& scene : world_.buildScenes()) {
        std::string file = "scenes/" + scene + ".json";
        checkScene(world_.assetsDir() + "/" + file, file);
    }
    std::error_code ec;
    for (const std::string& folder : world_.sceneFolders()) {
        // SceneFilesIn gives an empty list for a missing folder, which would look like a folder
        // without scenes; hence the explicit error.
        if (!std::filesystem::is_directory(folder, ec))
            errors.push_back({folder, "", "not a folder of scenes"});
        for (const std::string& path : SceneFilesIn(folder))
            checkScene(path, path);
    }
    std::filesystem::path dir = world_.assetsDir() + "/templates";
    if (std::filesystem::is_directory(dir, ec)) {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        // Keeps the order of reported faults the same from run to run.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            // Built directly instead of through the world, so that the faults land in this list
            // and the tree belongs to this loop, which discards it.
            GameObject* t = BuildTemplate(n, errors);
            if (!t) continue;
            for (auto& check : TreeChecks())
                check(world_, *t, "templates/" + n + ".json", errors);
            world_.DiscardDetachedInternal(t);
        }
    }
    // These look at the world as a whole and run even when files had faults.
    for (auto& v : Validators())
        v(world_, errors);
    return errors;
}

// The list is created on first use, so code that registers a validator during static
// initialisation works whatever order the source files are initialised in.
std::vector<SceneData::Validator>& SceneData::Validators() {
    static std::vector<Validator> validators;
    return validators;
}

// Created on first use for the same reason as the validators.
std::vector<SceneData::TreeCheck>& SceneData::TreeChecks() {
    static std::vector<TreeCheck> checks;
    return checks;
}

} // namespace br
