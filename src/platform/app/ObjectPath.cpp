/*
 * Resolves a text path to a live object in two steps: find a starting object, then walk the
 * remaining names below it with Transform::Find. The start is given by data id ("#id"), by the nth
 * component of a type, optionally following one of its reference fields ("@Type[1].field[2]"), or
 * by a root's name. Failures return null with a message in `error`.
 */
#include "platform/app/ObjectPath.h"

#include <charconv>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {

// Splits "name[3]" into name and index (0 when there is none); false when the brackets are bad.
bool SplitIndex(const std::string& s, std::string& name, int& index) {
    index = 0;
    auto open = s.find('[');
    if (open == std::string::npos) {
        name = s;
        return true;
    }
    // For "Foo[3]" the digits between the brackets give 3. "Foo[3", "Foo[]", "Foo[1x]" and
    // "Foo[-1]" are all refused.
    if (s.back() != ']') return false;
    name = s.substr(0, open);
    const char* b = s.data() + open + 1;
    const char* e = s.data() + s.size() - 1;
    auto [p, ec] = std::from_chars(b, e, index);
    return ec == std::errc() && p == e && index >= 0;
}

} // namespace

// Counts components on active objects first, then those on inactive ones, each group in visiting
// order. If A is inactive and B and C are active, index 0 is B, 1 is C and 2 is A. `n` must not be
// negative, which SplitIndex ensures; past the end gives null.
Component* ObjectPath::NthComponent(const TypeInfo& type, int n) const {
    std::vector<Component*> active, inactive;
    world_.ForEachLiveObject([&](GameObject& o) {
        for (auto& c : o.componentsInternal())
            if (c->IsAlive() && type.isInstance(*c))
                (o.activeInHierarchy() ? active : inactive).push_back(c.get());
    });
    active.insert(active.end(), inactive.begin(), inactive.end());
    return n < static_cast<int>(active.size()) ? active[static_cast<size_t>(n)] : nullptr;
}

GameObject* ObjectPath::ResolveObject(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    std::string head = path, rest;
    GameObject* start = nullptr;
    // Only these two forms are cut at the slash here; a plain name path is split in its own branch
    // below.
    if (path[0] == '#' || path[0] == '@') {
        auto slash = path.find('/');
        head = path.substr(0, slash);
        rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    }
    if (head[0] == '#') {
        std::string id = head.substr(1);
        world_.ForEachLiveObject([&](GameObject& o) {
            // The visit cannot stop early, so the test on `start` keeps the first match.
            if (!start && o.dataId() == id) start = &o;
        });
        if (!start) {
            error = "no object with id \"" + id + "\"";
            return nullptr;
        }
    } else if (head[0] == '@') {
        std::string spec = head.substr(1);
        // "@Foo[1].bar[2]" splits into "Foo[1]" and "bar[2]"; a missing index counts as 0.
        auto dot = spec.find('.');
        std::string typePart = spec.substr(0, dot);
        std::string fieldPart = dot == std::string::npos ? "" : spec.substr(dot + 1);
        std::string typeName, fieldName;
        int typeIndex = 0, fieldIndex = 0;
        if (!SplitIndex(typePart, typeName, typeIndex) ||
            (!fieldPart.empty() && !SplitIndex(fieldPart, fieldName, fieldIndex))) {
            error = "bad index in \"" + head + "\"";
            return nullptr;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            error = "unknown component type \"" + typeName + "\"";
            return nullptr;
        }
        Component* c = NthComponent(*type, typeIndex);
        if (!c) {
            error = "no component " + typePart + " in the scene";
            return nullptr;
        }
        if (fieldName.empty()) {
            start = &c->gameObject();
        } else {
            const FieldInfo* f = type->FindField(fieldName);
            if (!f) {
                error = "unknown field \"" + fieldName + "\" on " + type->name;
                return nullptr;
            }
            if (!f->isReference || !f->refTarget) {
                error = "field \"" + fieldName + "\" of " + type->name + " is not a reference";
                return nullptr;
            }
            // Follows the reference, so the rest of the path starts at the object it points to,
            // not at the component's own.
            start = f->refTarget(c, fieldIndex);
            if (!start) {
                error = head + " is empty";
                return nullptr;
            }
        }
    } else {
        // Names from a root down.
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        // A root with the right name but without the rest is passed over: if two roots are named
        // "UI" and only the second holds "Panel", "UI/Panel" finds the second.
        auto tryRoots = [&](const std::vector<GameObject*>& roots) {
            for (GameObject* r : roots) {
                if (start || !r->IsAlive() || r->name() != first) continue;
                Transform* t = rest.empty() ? &r->transform() : r->transform().Find(rest);
                if (t) start = &t->gameObject();
            }
        };
        // Scene roots win over persistent roots, as `start` is kept once set.
        tryRoots(world_.sceneRoots());
        tryRoots(world_.persistentRoots());
        if (!start) error = "no object at \"" + path + "\"";
        // Returns here because `rest` is already walked; the code below would search for it again.
        return start;
    }
    if (rest.empty()) return start;
    Transform* t = start->transform().Find(rest);
    if (!t) {
        error = "no object \"" + rest + "\" below \"" + start->name() + "\"";
        return nullptr;
    }
    return &t->gameObject();
}

} // namespace br
