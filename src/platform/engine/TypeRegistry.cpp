/*
 * Keeps the engine's table of component types and turns JSON data into what their fields and
 * methods take. One map owns the entries by C++ type and a second points at them by name; field
 * and method lookups climb the base links, derived type first. A call by name runs from
 * ResolveCall through ReadArgs to ReadMethodArg, which yields the typed arguments for invoke.
 * Failures travel back as text, an empty string meaning success. A type must have gone through Add
 * before Find can see it.
 */
#include "platform/engine/TypeRegistry.h"

#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace br {

const char* ArgKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "none";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::String:
        return "string";
    case ArgKind::Object:
        return "object";
    }
    return "none";
}

// On an error `out` keeps its former value. Kinds are matched strictly, with no conversion between
// them apart from an integer given for a float.
std::string ReadMethodArg(ArgKind kind, const nlohmann::json& j, RefResolver& refs, MethodArg& out) {
    switch (kind) {
    case ArgKind::None:
        out = std::monostate{};
        return {};
    case ArgKind::Int:
        // 2.0 is refused here, since JSON stores it as a floating-point number even though it is
        // whole.
        if (!j.is_number_integer()) return "expected an int argument, got " + detail::DescribeJson(j);
        out = j.get<int>();
        return {};
    case ArgKind::Float:
        // Integers pass too, so 3 fits a float parameter as 3.0f.
        if (!j.is_number()) return "expected a float argument, got " + detail::DescribeJson(j);
        out = j.get<float>();
        return {};
    case ArgKind::Bool:
        if (!j.is_boolean()) return "expected a bool argument, got " + detail::DescribeJson(j);
        out = j.get<bool>();
        return {};
    case ArgKind::String:
        if (!j.is_string()) return "expected a string argument, got " + detail::DescribeJson(j);
        out = j.get<std::string>();
        return {};
    case ArgKind::Object: {
        if (j.is_null()) {
            // The cast makes the variant hold a null GameObject*, which differs from
            // std::monostate, the "no argument" state.
            out = static_cast<GameObject*>(nullptr);
            return {};
        }
        if (!j.is_string()) return "expected an object reference argument, got " + detail::DescribeJson(j);
        std::string err;
        GameObject* o = refs.ResolveObject(j.get<std::string>(), err);
        if (!o) return err;
        // An argument holds the object itself, which content made on activation does not have yet.
        if (refs.PendingAnchor(*o))
            return "\"" + j.get<std::string>() + "\" is made only when its content is activated";
        out = o;
        return {};
    }
    }
    return "unknown argument kind";
}

RefResolver& NoObjectRefs() {
    struct NoRefs : RefResolver {
        GameObject* ResolveObject(const std::string& text, std::string& error) override {
            error = "no object reference can be given here (\"" + text + "\")";
            return nullptr;
        }
    };
    static NoRefs refs;
    return refs;
}

std::string MethodInfo::DescribeArgs() const {
    if (args.empty()) return "no argument";
    if (args.size() == 1) return std::string("one ") + ArgKindName(args[0]) + " argument";
    std::string s = std::to_string(args.size()) + " arguments (";
    for (size_t i = 0; i < args.size(); ++i)
        s += (i ? ", " : "") + std::string(ArgKindName(args[i]));
    return s + ")";
}

// On failure `out` may hold the arguments read before the bad one, so use it only when "" comes
// back.
std::string MethodInfo::ReadArgs(const nlohmann::json& list, RefResolver& refs, MethodArgs& out) const {
    // Even a single argument must come in a list: [5] is read, a bare 5 is refused.
    if (!list.is_array() || list.size() != args.size())
        return "method \"" + name + "\" takes " + DescribeArgs() + ", got " + detail::DescribeJson(list);
    out.assign(args.size(), MethodArg{});
    for (size_t i = 0; i < args.size(); ++i) {
        std::string err = ReadMethodArg(args[i], list[i], refs, out[i]);
        // The check runs only once the kind is right, so it can count on a string for an asset
        // name. A null entry or a shorter argChecks list means nothing to check.
        if (err.empty() && i < argChecks.size() && argChecks[i]) err = argChecks[i](list[i]);
        if (!err.empty()) return args.size() == 1 ? err : "argument " + std::to_string(i + 1) + ": " + err;
    }
    return {};
}

// A field of a derived type hides one of the same name in its base. The pointer leads into the
// `fields` vector and holds only until another field is added there.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

// The whole chain is searched for the arity first, so a base's exact match wins over a derived
// type's form with another count. After the fallback the result's arity can differ from the one
// asked for.
const MethodInfo* TypeInfo::FindMethod(std::string_view method, size_t arity) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == method && m.arity() == arity) return &m;
    return FindMethod(method);
}

const MethodInfo* TypeInfo::ResolveCall(std::string_view method, const nlohmann::json& args,
                                        RefResolver& refs, MethodArgs& out, std::string& error) const {
    // Reports what is wrong with the form of the right number of arguments, else with the first.
    std::string first, sameArity, forms;
    size_t given = args.is_array() ? args.size() : 0;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods) {
            if (m.name != method) continue;
            // The first fit wins, in order of registration within a type: with both an int and a
            // float form, [3] goes to whichever was registered first. Each try overwrites `out`.
            std::string err = m.ReadArgs(args, refs, out);
            if (err.empty()) {
                error.clear();
                return &m;
            }
            if (first.empty())
                first = err;
            else
                forms += (forms.empty() ? "" : "; ") + m.DescribeArgs();
            if (sameArity.empty() && args.is_array() && m.arity() == given) sameArity = err;
        }
    // A failed ReadArgs never returns "", so an empty `first` means that no method had this name.
    if (first.empty())
        error = "unknown method \"" + std::string(method) + "\" on " + name;
    else
        error =
            (sameArity.empty() ? first : sameArity) + (forms.empty() ? "" : " (other forms: " + forms + ")");
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Comparing addresses is enough, as the registry keeps one entry for each C++ type. A type
    // counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
    if (base) base->ForEachField(f);
    for (const FieldInfo& field : fields)
        if (!field.isStatic) f(field);
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// Entries live on the heap and are never removed, so the reference stays good as the map grows;
// base links and argComponents rely on that.
TypeInfo& TypeRegistry::Slot(std::type_index t) {
    auto it = byCpp_.find(t);
    if (it != byCpp_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->cppType = t;
    TypeInfo& ref = *info;
    byCpp_.emplace(t, std::move(info));
    return ref;
}

void TypeRegistry::Name(TypeInfo& info) {
    // info.name must be set before this, as it becomes the key. A second type of the same name
    // takes over the name, while both stay in byCpp_.
    byName_[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// A bare entry gets no place in byName_, so Find and All pass it by. `registered` stays false, so
// a later Add fills in this same entry and pointers taken earlier see the result.
const TypeInfo& TypeRegistry::Of(const CppComponentType& t) {
    if (auto* found = FindByCpp(t.type)) return *found;
    TypeInfo& info = Slot(t.type);
    info.name = t.type.name();
    info.isInstance = t.isInstance;
    info.moments = t.moments;
    return info;
}

const TypeInfo* TypeRegistry::FindByCpp(std::type_index t) const {
    auto it = byCpp_.find(t);
    return it == byCpp_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : byName_)
        out.push_back(t);
    return out;
}

// Codecs ---------------------------------------------------------------------------------------

std::string detail::DescribeJson(const nlohmann::json& j) {
    std::string s = j.dump();
    // The result is at most 40 bytes: a 50-byte dump becomes its first 37 and three dots.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Entries before a bad one are already written to `out` on failure, so callers read into a local
// and copy on success.
std::string detail::ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) return std::string("expected ") + what + ", got " + DescribeJson(j);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return std::string("expected ") + what + ", got " + DescribeJson(j);
        out[i] = j[i].get<float>();
    }
    return {};
}

nlohmann::json FieldCodec<glm::quat>::Get(const glm::quat& q) {
    // Angles come back in 0..360, so a rotation set as [-30, 0, 0] reads as about [330, 0, 0].
    glm::vec3 e = QuatToEuler(q);
    return {e.x, e.y, e.z};
}

std::string FieldCodec<glm::quat>::Set(glm::quat& q, const nlohmann::json& j, RefResolver&) {
    glm::vec3 e;
    std::string err = detail::ReadFloats(j, &e.x, 3, "Euler degrees [x, y, z]");
    if (err.empty()) q = EulerToQuat(e);
    return err;
}

nlohmann::json FieldCodec<Color>::Get(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

std::string FieldCodec<Color>::Set(Color& c, const nlohmann::json& j, RefResolver&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        // The length is checked first because sscanf ignores what follows its last match; short
        // forms such as "#fff" are refused. "#ff8000" gives about (1, 0.502, 0, 1), alpha staying
        // at 255.
        if (s.size() == 7 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
        if (!ok) return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + detail::DescribeJson(j);
        c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return {};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // With three numbers the fourth keeps its 1, which makes the colour opaque. Values are not
        // clamped to 0..1.
        float v[4] = {1, 1, 1, 1};
        std::string err = detail::ReadFloats(j, v, j.size(), "[r, g, b] or [r, g, b, a]");
        if (!err.empty()) return err;
        c = {v[0], v[1], v[2], v[3]};
        return {};
    }
    return "expected a colour, got " + detail::DescribeJson(j);
}

std::string RefResolver::Describe(const GameObject* o) {
    if (!o) return {};
    std::string path = o->name();
    for (const Transform* t = o->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    // The prefix goes on after the walk, in front of the root's name: "template:Arm/Hand".
    if (o->homeInternal() == GameObject::Home::Template) return "template:" + path;
    return path;
}

} // namespace br
