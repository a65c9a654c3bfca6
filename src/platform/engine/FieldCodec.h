#pragma once
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace br {

// Resolves object references written in data: "#id", "template:name" or a path of names.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Returns nullptr and sets `error` when the reference does not resolve.
    virtual GameObject* ResolveObject(const std::string& text, std::string& error) = 0;
    // How a reference is written back out (scenario reads): a path, or "template:name".
    static std::string Describe(const GameObject* o);
    // For a target just resolved that lies in content not made yet (see
    // GameObject::buildOnActivation): the empty anchor a reference holds until the copy of that
    // target is made. Null for every other target.
    virtual std::shared_ptr<LifeAnchor> PendingAnchor(const Object& /*target*/) { return nullptr; }
    // Finds what a reference means on the object at its path: the object itself or one of its
    // components; null, with `error` set, when that object has none.
    using TargetPick = std::function<Object*(GameObject&, std::string& error)>;
    // Right after ResolveObject failed because the path leads into content made from a template
    // not built yet (see GameObject::buildOnActivation): keeps the reference for when that
    // content is made, where `pick` binds it. References with the same path and `key` (the
    // kind of target) share one anchor. Returns the empty anchor the reference holds until then;
    // null for any other failure (ResolveObject's error stands) or, with `error` set, when the
    // reference is checked at once and is faulty.
    virtual std::shared_ptr<LifeAnchor> DeferLastReference(const std::string& /*key*/, TargetPick /*pick*/,
                                                           std::string& /*error*/) {
        return nullptr;
    }
};

// References into content not made yet with one path and kind of target, bound when that
// content is made (SceneData::MakePendingContent).
struct DeferredReference {
    struct Use {
        RefResolver::TargetPick pick;
        std::string text;  // as written in data
        std::string where; // the data file and the JSON path of the reference, for faults
    };
    std::string path; // below the copy whose content it leads into
    std::string key;
    std::shared_ptr<LifeAnchor> anchor;
    std::vector<Use> uses;
};

// Maps an object or component of a copied template to its copy; anything else maps to itself.
using RefRemap = std::function<Object*(Object*)>;

namespace detail {
template <class T> T* ComponentOn(GameObject& o) {
    if constexpr (std::is_same_v<T, GameObject>)
        return &o;
    else
        return o.GetComponent<T>();
}
std::string DescribeJson(const nlohmann::json& j);
} // namespace detail

// How a field type is read from data, written out, and copied for a template copy.
// Specialise it for new field types.
template <class V, class Enable = void> struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr bool kReference = false;
    static const char* Name() { return std::is_integral_v<V> ? "int" : "float"; }
    static nlohmann::json Get(const V& v) { return v; }
    static std::string Set(V& v, const nlohmann::json& j, RefResolver&) {
        if constexpr (std::is_integral_v<V>) {
            // Whole numbers only, and only those the field can hold: a value beyond it is a fault in
            // the data, never a silent wrap.
            using Limits = std::numeric_limits<V>;
            bool inRange = false;
            if (j.is_number_unsigned()) {
                inRange = j.get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max());
            } else if (j.is_number_integer()) {
                long long i = j.get<long long>();
                inRange = i >= static_cast<long long>(Limits::min()) &&
                          (i < 0 || static_cast<unsigned long long>(i) <=
                                        static_cast<unsigned long long>(Limits::max()));
            } else if (j.is_number_float()) {
                double d = j.get<double>();
                if (d != std::floor(d)) return "expected an integer, got " + detail::DescribeJson(j);
                inRange = d >= static_cast<double>(Limits::min()) && d <= static_cast<double>(Limits::max());
            } else {
                return "expected an integer, got " + detail::DescribeJson(j);
            }
            if (!inRange) {
                return "expected an integer from " + std::to_string(+Limits::min()) + " to " +
                       std::to_string(+Limits::max()) + ", got " + detail::DescribeJson(j);
            }
            v = j.is_number_float() ? static_cast<V>(j.get<double>()) : j.get<V>();
            return {};
        } else {
            if (!j.is_number()) return "expected a number, got " + detail::DescribeJson(j);
            v = j.get<V>();
            return {};
        }
    }
    static void Copy(V& dst, const V& src, const RefRemap&) { dst = src; }
};

template <> struct FieldCodec<bool> {
    static constexpr bool kReference = false;
    static const char* Name() { return "bool"; }
    static nlohmann::json Get(const bool& v) { return v; }
    static std::string Set(bool& v, const nlohmann::json& j, RefResolver&) {
        if (!j.is_boolean()) return "expected true or false, got " + detail::DescribeJson(j);
        v = j.get<bool>();
        return {};
    }
    static void Copy(bool& dst, const bool& src, const RefRemap&) { dst = src; }
};

template <> struct FieldCodec<std::string> {
    static constexpr bool kReference = false;
    static const char* Name() { return "string"; }
    static nlohmann::json Get(const std::string& v) { return v; }
    static std::string Set(std::string& v, const nlohmann::json& j, RefResolver&) {
        if (!j.is_string()) return "expected a string, got " + detail::DescribeJson(j);
        v = j.get<std::string>();
        return {};
    }
    static void Copy(std::string& dst, const std::string& src, const RefRemap&) { dst = src; }
};

namespace detail {
std::string ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* what);
}

template <> struct FieldCodec<glm::vec2> {
    static constexpr bool kReference = false;
    static const char* Name() { return "vec2"; }
    static nlohmann::json Get(const glm::vec2& v) { return {v.x, v.y}; }
    static std::string Set(glm::vec2& v, const nlohmann::json& j, RefResolver&) {
        return detail::ReadFloats(j, &v.x, 2, "[x, y]");
    }
    static void Copy(glm::vec2& d, const glm::vec2& s, const RefRemap&) { d = s; }
};

template <> struct FieldCodec<glm::vec3> {
    static constexpr bool kReference = false;
    static const char* Name() { return "vec3"; }
    static nlohmann::json Get(const glm::vec3& v) { return {v.x, v.y, v.z}; }
    static std::string Set(glm::vec3& v, const nlohmann::json& j, RefResolver&) {
        return detail::ReadFloats(j, &v.x, 3, "[x, y, z]");
    }
    static void Copy(glm::vec3& d, const glm::vec3& s, const RefRemap&) { d = s; }
};

template <> struct FieldCodec<glm::vec4> {
    static constexpr bool kReference = false;
    static const char* Name() { return "vec4"; }
    static nlohmann::json Get(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static std::string Set(glm::vec4& v, const nlohmann::json& j, RefResolver&) {
        return detail::ReadFloats(j, &v.x, 4, "[x, y, z, w]");
    }
    static void Copy(glm::vec4& d, const glm::vec4& s, const RefRemap&) { d = s; }
};

// Rotations are Euler degrees in data.
template <> struct FieldCodec<glm::quat> {
    static constexpr bool kReference = false;
    static const char* Name() { return "rotation"; }
    static nlohmann::json Get(const glm::quat& q);
    static std::string Set(glm::quat& q, const nlohmann::json& j, RefResolver&);
    static void Copy(glm::quat& d, const glm::quat& s, const RefRemap&) { d = s; }
};

template <> struct FieldCodec<Color> {
    static constexpr bool kReference = false;
    static const char* Name() { return "color"; }
    static nlohmann::json Get(const Color& c);
    static std::string Set(Color& c, const nlohmann::json& j, RefResolver&);
    static void Copy(Color& d, const Color& s, const RefRemap&) { d = s; }
};

// Enums read as their index or, when the enum declares names through an ADL function
// `std::span<const char* const> EnumNames(E*)`, as one of those names.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames(static_cast<E*>(nullptr));
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static constexpr bool kReference = false;
    static const char* Name() { return "enum"; }
    static nlohmann::json Get(const V& v) {
        if constexpr (NamedEnum<V>) {
            auto names = EnumNames(static_cast<V*>(nullptr));
            auto i = static_cast<size_t>(v);
            if (i < names.size()) return names[i];
        }
        return static_cast<int>(v);
    }
    static std::string Set(V& v, const nlohmann::json& j, RefResolver&) {
        if (j.is_number_integer()) {
            if (j.get<long long>() < std::numeric_limits<int>::min() ||
                j.get<long long>() > std::numeric_limits<int>::max())
                return "expected a value from the list or an int, got " + detail::DescribeJson(j);
            v = static_cast<V>(j.get<int>());
            return {};
        }
        if constexpr (NamedEnum<V>) {
            if (j.is_string()) {
                auto names = EnumNames(static_cast<V*>(nullptr));
                for (size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        v = static_cast<V>(i);
                        return {};
                    }
                return "unknown value " + detail::DescribeJson(j);
            }
        }
        return "expected an enum value, got " + detail::DescribeJson(j);
    }
    static void Copy(V& d, const V& s, const RefRemap&) { d = s; }
};

// References: an object, or the component of that type on the named object; null for none.
template <class T> struct FieldCodec<Ref<T>> {
    static constexpr bool kReference = true;
    static const char* Name() { return "reference"; }
    static nlohmann::json Get(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return RefResolver::Describe(t);
        else
            return RefResolver::Describe(&t->gameObject());
    }
    static std::string Set(Ref<T>& r, const nlohmann::json& j, RefResolver& resolver) {
        if (j.is_null()) {
            r.Reset();
            return {};
        }
        if (!j.is_string()) return "expected a reference (\"#id\" or a path), got " + detail::DescribeJson(j);
        std::string err;
        GameObject* o = resolver.ResolveObject(j.get<std::string>(), err);
        if (!o) {
            auto later = resolver.DeferLastReference(typeid(T).name(), &Pick, err);
            if (!later) return err;
            r.SetAnchorInternal(std::move(later));
            return {};
        }
        T* t = Pick(*o, err);
        if (!t) return err;
        if (auto pending = resolver.PendingAnchor(*t))
            r.SetAnchorInternal(std::move(pending));
        else
            r = t;
        return {};
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const RefRemap& remap) {
        T* t = s.Get();
        d = t ? static_cast<T*>(remap(t)) : nullptr;
    }
    static T* Pick(GameObject& o, std::string& error) {
        T* t = detail::ComponentOn<T>(o);
        if (!t) error = "object \"" + o.name() + "\" has no component of the field's type";
        return t;
    }
};

template <class V> struct FieldCodec<std::vector<V>> {
    static constexpr bool kReference = FieldCodec<V>::kReference;
    static const char* Name() { return "list"; }
    static nlohmann::json Get(const std::vector<V>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const V& e : v)
            out.push_back(FieldCodec<V>::Get(e));
        return out;
    }
    static std::string Set(std::vector<V>& v, const nlohmann::json& j, RefResolver& r) {
        if (!j.is_array()) return "expected a list, got " + detail::DescribeJson(j);
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<V>::Set(out[i], j[i], r);
            if (!err.empty()) return "entry " + std::to_string(i) + ": " + err;
        }
        v = std::move(out);
        return {};
    }
    static void Copy(std::vector<V>& d, const std::vector<V>& s, const RefRemap& remap) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldCodec<V>::Copy(d[i], s[i], remap);
    }
};

// The object a reference field (or entry `index` of a list of references) points at; null for
// other field types. Scenario paths such as "@Type.field[1]" follow it.
template <class V> GameObject* RefTargetOf(const V&, int) {
    return nullptr;
}
template <class T> GameObject* RefTargetOf(const Ref<T>& r, int) {
    T* t = r.Get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return t;
    else
        return &t->gameObject();
}
template <class T> GameObject* RefTargetOf(const std::vector<Ref<T>>& v, int index) {
    if (index < 0 || index >= static_cast<int>(v.size())) return nullptr;
    return RefTargetOf(v[static_cast<size_t>(index)], 0);
}

} // namespace br
