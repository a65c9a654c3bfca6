#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/MethodArg.h"

namespace br {

class GameObject;
struct TypeInfo;

// The argument kinds a bindable method may take.
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ArgKindName(ArgKind k);

// Reads a method argument from data; returns "" or what is wrong.
std::string ReadMethodArg(ArgKind kind, const nlohmann::json& value, RefResolver& refs, MethodArg& out);
// For values read where no object reference can be resolved.
RefResolver& NoObjectRefs();

struct MethodInfo {
    std::string name;
    std::vector<ArgKind> args;                  // the parameters, in order
    std::vector<const TypeInfo*> argComponents; // per parameter: the component an Object one takes, else null
    // Per parameter: for an asset given by name, checks the name ("" or what is wrong); else null.
    std::vector<std::string (*)(const nlohmann::json&)> argChecks;
    // Calls the method; an argument of the wrong kind is converted where that is lossless, and
    // one missing or of an unconvertible kind passes the default of its kind.
    std::function<void(Component&, std::span<const MethodArg>)> invoke;

    size_t arity() const { return args.size(); }
    // "no argument", "one int argument", "2 arguments (string, bool)".
    std::string DescribeArgs() const;
    // Reads a JSON list of arguments, one for each parameter; returns "" or what is wrong.
    std::string ReadArgs(const nlohmann::json& list, RefResolver& refs, MethodArgs& out) const;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool isStatic = false;
    bool isReference = false;
    std::function<nlohmann::json(const Component*)> get;
    // Sets the field from data; returns "" or what is wrong with the value.
    std::function<std::string(Component*, const nlohmann::json&, RefResolver&)> set;
    // Copies the field for a template copy, mapping references inside the copied hierarchy.
    std::function<void(Component&, const Component&, const RefRemap&)> copy;
    // For reference fields: the object referenced (entry `index` of a list); null otherwise.
    std::function<GameObject*(const Component*, int index)> refTarget;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    uint8_t moments = 0;
    bool registered = false; // false for bare entries of types never registered by name
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    // The overload of that name taking `arity` arguments, else the first of that name.
    const MethodInfo* FindMethod(std::string_view method, size_t arity) const;
    // The first overload of that name whose parameters the data arguments `args` (a list) fit,
    // with the arguments read into `out`; null, with `error` set, when there is none.
    const MethodInfo* ResolveCall(std::string_view method, const nlohmann::json& args, RefResolver& refs,
                                  MethodArgs& out, std::string& error) const;
    bool IsA(const TypeInfo& other) const;
    // Every instance field, bases first.
    void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
};

template <class T> class TypeBuilder;

template <class T>
concept HasRegister = requires(TypeBuilder<T>& b) {
    T::Register(b);
};

// Every component type by name, with its fields and bindable methods. Filled once at start-up
// by each subsystem's registration function; read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers T under `name` with Base as its registered base; runs T::Register when present.
    // Registering the same C++ type twice returns the first entry.
    template <class T, class Base = Component> TypeInfo& Add(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    // The entry for T; types never registered get a bare entry named after the C++ type.
    template <class T> const TypeInfo& Of();
    // The same for a type known only by what the engine records of it (GameObject::AddComponent).
    const TypeInfo& Of(const CppComponentType& t);
    const TypeInfo* FindByCpp(std::type_index t) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Slot(std::type_index t);
    void Name(TypeInfo& info);
    std::map<std::type_index, std::unique_ptr<TypeInfo>> byCpp_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A data field: member pointer, type deduced; see FieldCodec for the value forms.
    template <class V> TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::Name();
        f.isReference = FieldCodec<V>::kReference;
        f.get = [member](const Component* c) {
            return FieldCodec<V>::Get(static_cast<const T*>(c)->*member);
        };
        f.set = [member](Component* c, const nlohmann::json& j, RefResolver& r) {
            return FieldCodec<V>::Set(static_cast<T*>(c)->*member, j, r);
        };
        f.copy = [member](Component& dst, const Component& src, const RefRemap& remap) {
            FieldCodec<V>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        f.refTarget = [member](const Component* c, int i) {
            return RefTargetOf(static_cast<const T*>(c)->*member, i);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field read and written through accessors (the setter runs on load and on scenario writes).
    template <class V, class G, class S> TypeBuilder& Property(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::Name();
        f.get = [getter](const Component* c) {
            return FieldCodec<V>::Get((static_cast<const T*>(c)->*getter)());
        };
        f.set = [setter](Component* c, const nlohmann::json& j, RefResolver& r) {
            V v{};
            std::string err = FieldCodec<V>::Set(v, j, r);
            if (err.empty()) (static_cast<T*>(c)->*setter)(v);
            return err;
        };
        f.copy = [getter, setter](Component& dst, const Component& src, const RefRemap&) {
            (static_cast<T&>(dst).*setter)((static_cast<const T&>(src).*getter)());
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A process-wide value of the class (slot, switch or counter), readable and writable by name.
    template <class V> TypeBuilder& Static(std::string name, V* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::Name();
        f.isStatic = true;
        f.isReference = FieldCodec<V>::kReference;
        f.get = [variable](const Component*) { return FieldCodec<V>::Get(*variable); };
        f.set = [variable](Component*, const nlohmann::json& j, RefResolver& r) {
            return FieldCodec<V>::Set(*variable, j, r);
        };
        f.refTarget = [variable](const Component*, int i) { return RefTargetOf(*variable, i); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A method callable by name, with any number of int, float, bool, string and object arguments.
    // An object parameter may be a GameObject*, a component pointer or a Ref; a parameter of an
    // asset type (a clip, a sprite) is given by the asset's name. A name may be registered more
    // than once for overloads of different parameters; callers pick the one the arguments fit.
    template <class R, class C, class... A> TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        return AddMethod<std::remove_cvref_t<A>...>(
            std::move(name), [fn](Component& c, std::span<const MethodArg> a) {
                Apply<std::remove_cvref_t<A>...>([&](auto&&... v) { (static_cast<T&>(c).*fn)(v...); }, a,
                                                 std::index_sequence_for<A...>{});
            });
    }
    template <class R, class C, class... A> TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        return AddMethod<std::remove_cvref_t<A>...>(
            std::move(name), [fn](Component& c, std::span<const MethodArg> a) {
                Apply<std::remove_cvref_t<A>...>([&](auto&&... v) { (static_cast<const T&>(c).*fn)(v...); },
                                                 a, std::index_sequence_for<A...>{});
            });
    }
    // A class-level operation, callable through any component of the class.
    template <class R, class... A> TypeBuilder& Method(std::string name, R (*fn)(A...)) {
        return AddMethod<std::remove_cvref_t<A>...>(
            std::move(name), [fn](Component&, std::span<const MethodArg> a) {
                Apply<std::remove_cvref_t<A>...>([&](auto&&... v) { fn(v...); }, a,
                                                 std::index_sequence_for<A...>{});
            });
    }

private:
    template <class... P, class F> TypeBuilder& AddMethod(std::string name, F invoke) {
        MethodInfo m;
        m.name = std::move(name);
        (m.args.push_back(ArgKindOf<P>()), ...);
        (m.argComponents.push_back(ComponentTypeOf<P>()), ...);
        (m.argChecks.push_back(ArgCheckOf<P>()), ...);
        m.invoke = std::move(invoke);
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // Converts each argument to its parameter (a missing one passes the default) and calls `f`.
    template <class... P, class F, size_t... I>
    static void Apply(F&& f, std::span<const MethodArg> a, std::index_sequence<I...>) {
        static const MethodArg none;
        f(ConvertArg<P>(I < a.size() ? a[I] : none)...);
    }

    template <class P> struct IsRef : std::false_type {};
    template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
    template <class P> static constexpr bool kObjectParam = std::is_pointer_v<P> || IsRef<P>::value;

    template <class P> static const TypeInfo* ComponentTypeOf() {
        if constexpr (std::is_pointer_v<P> && !std::is_same_v<P, GameObject*>)
            return &TypeRegistry::Get().template Of<std::remove_pointer_t<P>>();
        else if constexpr (IsRef<P>::value)
            return ComponentTypeOf<typename IsRef<P>::Target*>();
        else
            return nullptr;
    }
    template <class P>
    static constexpr bool kAssetParam =
        !std::is_arithmetic_v<P> && !std::is_enum_v<P> && !kObjectParam<P> && !std::is_same_v<P, std::string>;
    template <class P> static auto ArgCheckOf() -> std::string (*)(const nlohmann::json&) {
        if constexpr (kAssetParam<P>)
            return [](const nlohmann::json& j) {
                P v{};
                return FieldCodec<P>::Set(v, j, NoObjectRefs());
            };
        else
            return nullptr;
    }
    template <class P> static constexpr ArgKind ArgKindOf() {
        if constexpr (std::is_same_v<P, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>)
            return ArgKind::Int;
        else if constexpr (std::is_floating_point_v<P>)
            return ArgKind::Float;
        else if constexpr (kObjectParam<P>)
            return ArgKind::Object;
        else
            return ArgKind::String; // a string, or an asset by name
    }
    template <class P> static P ConvertArg(const MethodArg& a) {
        if constexpr (std::is_same_v<P, bool>) {
            if (auto* b = std::get_if<bool>(&a)) return *b;
            if (auto* i = std::get_if<int>(&a)) return *i != 0;
            return false;
        } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
            if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<P>(static_cast<int>(*f));
            return P{};
        } else if constexpr (std::is_floating_point_v<P>) {
            if (auto* f = std::get_if<float>(&a)) return static_cast<P>(*f);
            if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
            return P{};
        } else if constexpr (std::is_same_v<P, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            return {};
        } else if constexpr (std::is_same_v<P, GameObject*>) {
            if (auto* o = std::get_if<GameObject*>(&a)) return *o;
            return nullptr;
        } else if constexpr (std::is_pointer_v<P>) {
            if (auto* o = std::get_if<GameObject*>(&a); o && *o)
                return detail::ComponentOn<std::remove_pointer_t<P>>(**o);
            return nullptr;
        } else if constexpr (IsRef<P>::value) {
            return P(ConvertArg<typename IsRef<P>::Target*>(a));
        } else {
            // An asset named by the argument; an unknown name passes no asset.
            P v{};
            if (auto* s = std::get_if<std::string>(&a))
                FieldCodec<P>::Set(v, nlohmann::json(*s), NoObjectRefs());
            return v;
        }
    }

    TypeInfo& info_;
};

template <class T, class Base> TypeInfo& TypeRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = Slot(typeid(T));
    if (info.registered) return info;
    info.registered = true;
    info.name = std::move(name);
    if constexpr (!std::is_same_v<Base, Component>) info.base = &Of<Base>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.moments = MomentsOf<T>();
    Name(info);
    if constexpr (HasRegister<T>) {
        TypeBuilder<T> b(info);
        T::Register(b);
    }
    return info;
}

template <class T> const TypeInfo& TypeRegistry::Of() {
    return Of(CppComponentTypeOf<T>());
}

template <class T> const TypeInfo& TypeInfoOf() {
    return TypeRegistry::Get().Of<T>();
}

} // namespace br
