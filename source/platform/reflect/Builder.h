#pragma once
// Registration beside each class, typed through member pointers so that every write converts to the
// field's C++ type. Each table is built inside a function that the start-up calls, never from a static
// initialiser, so a binary linked the ordinary way still has it:
//
//   void reflectNote() {
//       REFLECT_CLASS(Note, "Note", FlxSprite)
//           .field("strumTime", &Note::strumTime)
//           .property("noteType", &Note::getNoteType, &Note::setNoteType)
//           .readOnly("wasGoodHit", &Note::wasGoodHit)
//           .staticField("swagWidth", &Note::swagWidth)
//           .method("kill", &Note::kill);
//   }
//
// Supported field types: bool, integers, double, std::string, std::optional<std::string> (a String that may
// be null), Dynamic, std::shared_ptr<U> and std::weak_ptr<U> of Object classes, std::vector<E> or
// HeadVector<E> of any of these (a live array), maps and enumerations (opaque), DynamicFunction, and value
// structs registered with REFLECT_STRUCT (reached as live sub-objects).
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reflect/Conv.h"
#include "platform/reflect/Refs.h"
#include "platform/reflect/Registry.h"
#include "platform/util/HeadVector.h"

// How an object field takes null. A value of another kind is always refused with a trace, the field keeping
// its object: the game dereferences such fields unchecked, and a typo in a script must not clear one.
enum class NullWrite {
    Refuse,    // null too is refused
    StoreNull, // the field is nullable: null clears it
};

namespace reflect_detail {

struct WriteContext {
    std::string_view field;
    NullWrite nulls = NullWrite::Refuse;
};

void traceRefused(const WriteContext& ctx, const Dynamic& value, const char* expected);
// Writes each member of a record into the struct at p, when the struct is registered as a record type.
bool assignMembers(std::type_index type, void* p, const Dynamic& record, Dynamic (*wrap)(void*));

template <typename T> struct IsSharedPtr : std::false_type {};
template <typename U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type { using element = U; };
template <typename T> struct IsWeakPtr : std::false_type {};
template <typename U> struct IsWeakPtr<std::weak_ptr<U>> : std::true_type { using element = U; };
template <typename T> struct IsVector : std::false_type {};
template <typename E, typename A> struct IsVector<std::vector<E, A>> : std::true_type { using element = E; };
template <typename E> struct IsVector<HeadVector<E>> : std::true_type { using element = E; };
template <typename T> struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <typename T> struct Traits;

// The argument and result forms of a live kind: an argument is written into a fresh value through the kind's
// own write, and a result is a live view of a copy.
template <typename T, typename Self> struct CopiedValueForms {
    static Dynamic empty() { return Dynamic(); }
    static T fromArg(const Dynamic& v) {
        T out{};
        Self::write(out, v, WriteContext{"argument", NullWrite::Refuse});
        return out;
    }
    static Dynamic toResult(const T& v) {
        auto copy = std::make_shared<T>(v);
        return Self::readLive([copy] { return copy.get(); });
    }
};

// Scalars read from the value itself; live kinds (arrays, structs, opaque values) read through a resolver
// so that the Dynamic they give stays attached to the host's storage.
template <typename T> struct Traits : CopiedValueForms<T, Traits<T>> {
    // A value struct registered with REFLECT_STRUCT.
    static_assert(std::is_class_v<T>, "this field type cannot be reflected");
    static constexpr TypeTag tag = TypeTag::Struct;
    static constexpr bool live = true;
    static Dynamic readLive(std::function<T*()> r) {
        return Dynamic(ObjectPtr(std::make_shared<StructRef<T>>(std::move(r))));
    }
    // Copies a struct of the same kind; managers that cannot be copied take nothing.
    static bool write(T& dst, const Dynamic& v, const WriteContext& ctx) {
        if constexpr (std::is_copy_assignable_v<T>) {
            if (auto* ref = dynamic_cast<StructRefBase*>(v.objectPtr().get());
                ref && ref->type == typeid(T)) {
                if (auto* src = static_cast<T*>(ref->target())) {
                    if (src != &dst) dst = *src;
                    return true;
                }
            }
            if constexpr (std::is_base_of_v<Object, T>) {
                if (auto o = v.as<T>()) {
                    if (o.get() != &dst) dst = *o;
                    return true;
                }
            }
            // Record structs take a record's members, each through its field.
            if (v.isRecord() && assignMembers(typeid(T), &dst, v, [](void* p) {
                    return Dynamic(
                        ObjectPtr(std::make_shared<StructRef<T>>([p] { return static_cast<T*>(p); })));
                }))
                return true;
        }
        traceRefused(ctx, v, "a value of its kind");
        return false;
    }
};

template <> struct Traits<bool> {
    static constexpr TypeTag tag = TypeTag::Bool;
    static constexpr bool live = false;
    static Dynamic read(bool v) { return Dynamic(v); }
    static bool write(bool& dst, const Dynamic& v, const WriteContext&) {
        dst = Conv::toBool(v);
        return true;
    }
    static Dynamic empty() { return Dynamic(false); }
    static bool fromArg(const Dynamic& v) { return Conv::toBool(v); }
    static Dynamic toResult(bool v) { return Dynamic(v); }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Traits<T> {
    static constexpr TypeTag tag = TypeTag::Int;
    static constexpr bool live = false;
    // Wider and unsigned types keep their 32-bit pattern: an ARGB colour 0xFFFFFFFF reads -1, as an Int.
    static Dynamic read(T v) { return Dynamic(static_cast<int32_t>(v)); }
    static bool write(T& dst, const Dynamic& v, const WriteContext&) {
        dst = static_cast<T>(Conv::toInt(v));
        return true;
    }
    static Dynamic empty() { return Dynamic(0); }
    static T fromArg(const Dynamic& v) { return static_cast<T>(Conv::toInt(v)); }
    static Dynamic toResult(T v) { return read(v); }
};

template <typename T>
requires std::is_floating_point_v<T>
struct Traits<T> {
    static constexpr TypeTag tag = TypeTag::Float;
    static constexpr bool live = false;
    static Dynamic read(T v) { return Dynamic(static_cast<double>(v)); }
    static bool write(T& dst, const Dynamic& v, const WriteContext&) {
        dst = static_cast<T>(Conv::toFloat(v));
        return true;
    }
    static Dynamic empty() { return Dynamic(0.0); }
    static T fromArg(const Dynamic& v) { return static_cast<T>(Conv::toFloat(v)); }
    static Dynamic toResult(T v) { return read(v); }
};

template <> struct Traits<std::string> {
    static constexpr TypeTag tag = TypeTag::String;
    static constexpr bool live = false;
    static Dynamic read(const std::string& v) { return Dynamic(v); }
    // This field type has no null; null stores "". Fields that must keep null use optional<string>.
    static bool write(std::string& dst, const Dynamic& v, const WriteContext&) {
        dst = Conv::toString(v);
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static std::string fromArg(const Dynamic& v) { return Conv::toString(v); }
    static Dynamic toResult(const std::string& v) { return Dynamic(v); }
};

template <> struct Traits<std::optional<std::string>> {
    static constexpr TypeTag tag = TypeTag::String;
    static constexpr bool live = false;
    static Dynamic read(const std::optional<std::string>& v) { return v ? Dynamic(*v) : Dynamic(); }
    static bool write(std::optional<std::string>& dst, const Dynamic& v, const WriteContext&) {
        dst = Conv::toNullableString(v);
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static std::optional<std::string> fromArg(const Dynamic& v) { return Conv::toNullableString(v); }
    static Dynamic toResult(const std::optional<std::string>& v) { return read(v); }
};

template <> struct Traits<Dynamic> {
    static constexpr TypeTag tag = TypeTag::Any;
    static constexpr bool live = false;
    static Dynamic read(const Dynamic& v) { return v; }
    static bool write(Dynamic& dst, const Dynamic& v, const WriteContext&) {
        dst = v;
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static Dynamic fromArg(const Dynamic& v) { return v; }
    static Dynamic toResult(const Dynamic& v) { return v; }
};

template <> struct Traits<DynamicFunction> {
    static constexpr TypeTag tag = TypeTag::Function;
    static constexpr bool live = false;
    static Dynamic read(const DynamicFunction& v) { return v ? Dynamic(v) : Dynamic(); }
    static bool write(DynamicFunction& dst, const Dynamic& v, const WriteContext& ctx) {
        if (v.isFunction())
            dst = v.function();
        else if (v.isNull() && ctx.nulls == NullWrite::StoreNull)
            dst = nullptr;
        else {
            traceRefused(ctx, v, "a function");
            return false;
        }
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static DynamicFunction fromArg(const Dynamic& v) { return v.isFunction() ? v.function() : nullptr; }
    static Dynamic toResult(const DynamicFunction& v) { return read(v); }
};

template <typename T>
requires IsSharedPtr<T>::value struct Traits<T> {
    using U = typename IsSharedPtr<T>::element;
    static_assert(std::is_base_of_v<Object, U>, "object fields hold classes derived from Object");
    static constexpr TypeTag tag = TypeTag::Object;
    static constexpr bool live = false;
    static Dynamic read(const T& v) { return v ? Dynamic(ObjectPtr(v)) : Dynamic(); }
    static bool write(T& dst, const Dynamic& v, const WriteContext& ctx) {
        if (auto o = v.as<U>())
            dst = std::move(o);
        else if (v.isNull() && ctx.nulls == NullWrite::StoreNull)
            dst = nullptr;
        else {
            traceRefused(ctx, v, "an instance of its class");
            return false;
        }
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static T fromArg(const Dynamic& v) { return v.as<U>(); }
    static Dynamic toResult(const T& v) { return read(v); }
};

template <typename T>
requires IsWeakPtr<T>::value struct Traits<T> {
    using U = typename IsWeakPtr<T>::element;
    static_assert(std::is_base_of_v<Object, U>, "object fields hold classes derived from Object");
    static constexpr TypeTag tag = TypeTag::Object;
    static constexpr bool live = false;
    static Dynamic read(const T& v) {
        auto s = v.lock();
        return s ? Dynamic(ObjectPtr(s)) : Dynamic();
    }
    static bool write(T& dst, const Dynamic& v, const WriteContext& ctx) {
        std::shared_ptr<U> s;
        if (!Traits<std::shared_ptr<U>>::write(s, v, ctx)) return false;
        dst = s;
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static T fromArg(const Dynamic& v) { return v.as<U>(); }
    static Dynamic toResult(const T& v) { return read(v); }
};

// Maps and enumeration values never cross to scripts; by-name access only carries them around. Other value
// types that scripts may only carry (enumeration-like structs) derive their traits from this too.
template <typename T> struct OpaqueTraits : CopiedValueForms<T, OpaqueTraits<T>> {
    static constexpr TypeTag tag = TypeTag::Opaque;
    static constexpr bool live = true;
    static constexpr const char* kindName = IsMap<T>::value ? "Map" : "Enum";
    static Dynamic readLive(std::function<T*()> r) {
        return Dynamic(ObjectPtr(std::make_shared<OpaqueRef<T>>(std::move(r), kindName)));
    }
    static bool write(T& dst, const Dynamic& v, const WriteContext& ctx) {
        if (auto* ref = dynamic_cast<OpaqueRefBase*>(v.objectPtr().get()); ref && ref->type == typeid(T)) {
            if (auto* src = static_cast<T*>(ref->target())) {
                if (src != &dst) dst = *src;
                return true;
            }
        }
        traceRefused(ctx, v, kindName);
        return false;
    }
};

template <typename T>
requires(IsMap<T>::value || std::is_enum_v<T>) struct Traits<T> : OpaqueTraits<T> {
};

template <typename T>
requires IsVector<T>::value struct Traits<T>;

} // namespace reflect_detail

// A live array over a host vector: script edits change the game's vector, and element writes convert to
// the element type (a refused element leaves the vector unchanged).
template <typename E, typename Vec = std::vector<E>> class VectorRef final : public TypedArray {
public:
    using Elem = reflect_detail::Traits<E>;
    explicit VectorRef(std::function<Vec*()> resolve) : resolve_(std::move(resolve)) {}

    size_t size() const override {
        auto* v = resolve_();
        return v ? v->size() : 0;
    }
    Dynamic get(size_t i) const override {
        auto* v = resolve_();
        if (!v || i >= v->size()) return Elem::empty();
        if constexpr (Elem::live) {
            return Elem::readLive([r = resolve_, i]() -> E* {
                auto* vec = r();
                return vec && i < vec->size() ? &(*vec)[i] : nullptr;
            });
        } else {
            return Elem::read((*v)[i]);
        }
    }
    void set(size_t i, const Dynamic& value) override {
        auto* v = resolve_();
        E item{};
        if (!v || !Elem::write(item, value, ctx())) return;
        if (i >= v->size()) v->resize(i + 1);
        (*v)[i] = std::move(item);
    }
    void push(const Dynamic& value) override {
        auto* v = resolve_();
        E item{};
        if (v && Elem::write(item, value, ctx())) v->push_back(std::move(item));
    }
    void insert(size_t i, const Dynamic& value) override {
        auto* v = resolve_();
        E item{};
        if (!v || !Elem::write(item, value, ctx())) return;
        v->insert(v->begin() + static_cast<std::ptrdiff_t>(std::min(i, v->size())), std::move(item));
    }
    void removeAt(size_t i) override {
        auto* v = resolve_();
        if (v && i < v->size()) v->erase(v->begin() + static_cast<std::ptrdiff_t>(i));
    }
    void resize(size_t n) override {
        if (auto* v = resolve_()) v->resize(n);
    }
    Dynamic emptyElement() const override { return Elem::empty(); }
    Vec* target() const { return resolve_(); }

private:
    static reflect_detail::WriteContext ctx() { return {"array element", NullWrite::Refuse}; }
    std::function<Vec*()> resolve_;
};

namespace reflect_detail {

template <typename T>
requires IsVector<T>::value struct Traits<T> {
    using E = typename IsVector<T>::element;
    static constexpr TypeTag tag = TypeTag::Array;
    static constexpr bool live = true;
    static Dynamic readLive(std::function<T*()> r) {
        return Dynamic(std::shared_ptr<IArray>(std::make_shared<VectorRef<E, T>>(std::move(r))));
    }
    // Takes an array, each element converted; anything else, or an element refused, leaves the field.
    static bool write(T& dst, const Dynamic& v, const WriteContext& ctx) {
        if (!v.isArray()) {
            traceRefused(ctx, v, "an array");
            return false;
        }
        if (auto* same = dynamic_cast<VectorRef<E, T>*>(v.arrayPtr().get()); same && same->target() == &dst)
            return true;
        T out;
        size_t n = v.size();
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            E item{};
            if (!Traits<E>::write(item, v.at(i), ctx)) return false;
            out.push_back(std::move(item));
        }
        dst = std::move(out);
        return true;
    }
    static Dynamic empty() { return Dynamic(); }
    static T fromArg(const Dynamic& v) {
        T out;
        if (v.isArray()) write(out, v, WriteContext{"argument", NullWrite::Refuse});
        return out;
    }
    static Dynamic toResult(const T& v) {
        std::vector<Dynamic> items;
        items.reserve(v.size());
        for (const auto& e : v)
            items.push_back(Traits<E>::toResult(e));
        return Dynamic::arrayOf(std::move(items));
    }
};

// Reads a value of type M through a resolver, live or not.
template <typename M> Dynamic readThrough(const std::function<M*()>& r) {
    if constexpr (Traits<M>::live) {
        return Traits<M>::readLive(r);
    } else {
        M* p = r();
        return p ? Traits<M>::read(*p) : Traits<M>::empty();
    }
}

template <typename F> struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <typename R, typename C, typename... A> struct CallableTraits<R (C::*)(A...) const> {
    using result = R;
    using args = std::tuple<A...>;
};
template <typename R, typename C, typename... A> struct CallableTraits<R (C::*)(A...)> {
    using result = R;
    using args = std::tuple<A...>;
};
template <typename R, typename... A> struct CallableTraits<R (*)(A...)> {
    using result = R;
    using args = std::tuple<A...>;
};

template <typename F>
using SecondArg = std::decay_t<std::tuple_element_t<1, typename CallableTraits<F>::args>>;
template <typename F>
using FirstArg = std::decay_t<std::tuple_element_t<0, typename CallableTraits<F>::args>>;

// The value a setter takes: the only parameter of a member function, the second of a callable (T&, V).
template <typename S, bool Member> struct SetterValue { using type = FirstArg<S>; };
template <typename S> struct SetterValue<S, false> { using type = SecondArg<S>; };

template <typename Tuple, size_t... I>
Tuple convertArgs(const std::vector<Dynamic>& args, std::index_sequence<I...>) {
    return Tuple(Traits<std::decay_t<std::tuple_element_t<I, Tuple>>>::fromArg(
        I < args.size() ? args[I] : Dynamic())...);
}

template <typename... A> auto argTuple(const std::vector<Dynamic>& args) {
    using Tuple = std::tuple<std::decay_t<A>...>;
    return convertArgs<Tuple>(args, std::index_sequence_for<A...>{});
}

template <typename R, typename Fn> Dynamic resultOf(Fn&& fn) {
    if constexpr (std::is_void_v<R>) {
        fn();
        return Dynamic();
    } else {
        return Traits<std::decay_t<R>>::toResult(fn());
    }
}

template <typename C, typename R, typename... A> struct MemberFn {
    template <typename Obj, typename P>
    static Dynamic call(Obj& obj, P pmf, const std::vector<Dynamic>& args) {
        auto tuple = argTuple<A...>(args);
        return resultOf<R>([&]() -> decltype(auto) {
            return std::apply([&](auto&... a) -> decltype(auto) { return (obj.*pmf)(a...); }, tuple);
        });
    }
};
template <typename P> struct MemberFnOf;
template <typename C, typename R, typename... A> struct MemberFnOf<R (C::*)(A...)> : MemberFn<C, R, A...> {
    using Class = C;
};
template <typename C, typename R, typename... A>
struct MemberFnOf<R (C::*)(A...) const> : MemberFn<C, R, A...> {
    using Class = C;
};

template <typename R, typename... A> Dynamic callFree(R (*fn)(A...), const std::vector<Dynamic>& args) {
    auto tuple = argTuple<A...>(args);
    return resultOf<R>([&]() -> decltype(auto) {
        return std::apply([&](auto&... a) -> decltype(auto) { return fn(a...); }, tuple);
    });
}

} // namespace reflect_detail

template <typename T> class ClassBuilder {
public:
    template <typename Base = void> static ClassBuilder create(const char* registeredName) {
        return ClassBuilder(registeredName, typeid(Base));
    }

    // Instance fields -----------------------------------------------------------------------------------

    template <typename C, typename M>
    requires std::is_base_of_v<C, T> ClassBuilder& field(const char* name, M C::*member,
                                                         NullWrite nulls = NullWrite::Refuse) {
        using Tr = reflect_detail::Traits<M>;
        FieldInfo f{name, Tr::tag, getterFor(member), nullptr};
        f.set = [member, nulls, fieldName = std::string(name)](const ObjectPtr& o, const Dynamic& v) {
            T* t = self(o);
            return t && Tr::write(t->*member, v, reflect_detail::WriteContext{fieldName, nulls});
        };
        return add(std::move(f));
    }

    // A data member or a getter (member function or callable taking T&); writes do nothing.
    template <typename G> ClassBuilder& readOnly(const char* name, G getter) {
        if constexpr (std::is_member_object_pointer_v<G>) {
            FieldInfo f{name, tagOfMember(getter), getterFor(getter), nullptr};
            return add(std::move(f));
        } else {
            return add(FieldInfo{name, tagOfGetter<G>(), propertyGetter(getter), nullptr});
        }
    }

    // A getter and a setter (member functions, or callables taking T&); the setter runs on every write, with
    // the value converted to its parameter type. A setter returning bool answers whether it stored.
    template <typename G, typename S> ClassBuilder& property(const char* name, G getter, S setter) {
        FieldInfo f{name, tagOfGetter<G>(), propertyGetter(getter), nullptr};
        f.set = [setter, fieldName = std::string(name)](const ObjectPtr& o, const Dynamic& v) -> bool {
            T* t = self(o);
            if (!t) return false;
            return callSetter(*t, setter, v, fieldName);
        };
        return add(std::move(f));
    }

    // Untyped access, for fields whose rules the typed forms do not cover.
    ClassBuilder& dynamicField(const char* name, FieldGetter get, FieldSetter set = nullptr) {
        return add(FieldInfo{name, TypeTag::Any, std::move(get), std::move(set)});
    }

    // A no-argument callback member: scripts read it as a function and may put their own function (or
    // null) in its place.
    ClassBuilder& callbackField(const char* name, std::function<void()> T::*member) {
        FieldGetter get = [member](const ObjectPtr& o) -> Dynamic {
            T* t = self(o);
            if (!t || !(t->*member)) return Dynamic();
            auto fn = t->*member;
            return Dynamic(DynamicFunction([fn](const std::vector<Dynamic>&) {
                fn();
                return Dynamic();
            }));
        };
        FieldSetter set = [member, fieldName = std::string(name)](const ObjectPtr& o, const Dynamic& v) {
            T* t = self(o);
            if (!t) return false;
            if (v.isNull()) {
                t->*member = nullptr;
            } else if (v.isFunction()) {
                DynamicFunction fn = v.function();
                t->*member = [fn] { fn({}); };
            } else {
                reflect_detail::traceRefused({fieldName, NullWrite::StoreNull}, v, "a function");
                return false;
            }
            return true;
        };
        return dynamicField(name, std::move(get), std::move(set));
    }

    // Statics -------------------------------------------------------------------------------------------

    template <typename M>
    ClassBuilder& staticField(const char* name, M* p, NullWrite nulls = NullWrite::Refuse) {
        using Tr = reflect_detail::Traits<M>;
        StaticInfo s{name, Tr::tag, staticGetter(p), nullptr};
        s.set = [p, nulls, fieldName = std::string(name)](const Dynamic& v) {
            return Tr::write(*p, v, reflect_detail::WriteContext{fieldName, nulls});
        };
        info_->statics.push_back(std::move(s));
        return touched();
    }

    // A static that the game indexes unchecked: a write must pass the shape rule that loading the value
    // applies, else it is refused with a trace naming what the rule wants.
    template <typename M>
    ClassBuilder& staticField(const char* name, M* p, bool (*accepts)(const Dynamic&), const char* expected) {
        staticField(name, p);
        info_->statics.back().set = [p, accepts, expected, fieldName = std::string(name)](const Dynamic& v) {
            reflect_detail::WriteContext ctx{fieldName, NullWrite::Refuse};
            if (!accepts(v)) {
                reflect_detail::traceRefused(ctx, v, expected);
                return false;
            }
            return reflect_detail::Traits<M>::write(*p, v, ctx);
        };
        return touched();
    }

    // A static variable or a getter function; writes do nothing.
    template <typename G> ClassBuilder& staticReadOnly(const char* name, G getter) {
        if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
            info_->statics.push_back(StaticInfo{name, reflect_detail::Traits<std::remove_pointer_t<G>>::tag,
                                                staticGetter(getter), nullptr});
        } else {
            using R = std::decay_t<typename reflect_detail::CallableTraits<G>::result>;
            info_->statics.push_back(
                StaticInfo{name, reflect_detail::Traits<R>::tag,
                           [getter] { return reflect_detail::Traits<R>::toResult(getter()); }, nullptr});
        }
        return touched();
    }

    template <typename G, typename S> ClassBuilder& staticProperty(const char* name, G getter, S setter) {
        using R = std::decay_t<typename reflect_detail::CallableTraits<G>::result>;
        using V = reflect_detail::FirstArg<S>;
        StaticInfo s{name, reflect_detail::Traits<R>::tag,
                     [getter] { return reflect_detail::Traits<R>::toResult(getter()); }, nullptr};
        s.set = [setter, fieldName = std::string(name)](const Dynamic& v) -> bool {
            V value{};
            if (!reflect_detail::Traits<V>::write(value, v, {fieldName, NullWrite::Refuse})) return false;
            if constexpr (std::is_same_v<typename reflect_detail::CallableTraits<S>::result, bool>)
                return setter(std::move(value));
            else {
                setter(std::move(value));
                return true;
            }
        };
        info_->statics.push_back(std::move(s));
        return touched();
    }

    // Methods -------------------------------------------------------------------------------------------

    // A member function (arguments converted to its parameter types, missing ones read null) or a callable
    // taking (T&, const std::vector<Dynamic>&) and returning Dynamic.
    template <typename F> ClassBuilder& method(const char* name, F fn) {
        MethodInfo m{name, nullptr};
        if constexpr (std::is_member_function_pointer_v<F>) {
            static_assert(std::is_base_of_v<typename reflect_detail::MemberFnOf<F>::Class, T>);
            m.call = [fn](const ObjectPtr& o, const std::vector<Dynamic>& args) -> Dynamic {
                T* t = self(o);
                return t ? reflect_detail::MemberFnOf<F>::call(*t, fn, args) : Dynamic();
            };
        } else {
            m.call = [fn](const ObjectPtr& o, const std::vector<Dynamic>& args) -> Dynamic {
                T* t = self(o);
                return t ? Dynamic(fn(*t, args)) : Dynamic();
            };
        }
        info_->methods.push_back(std::move(m));
        return touched();
    }

    // A free function (arguments converted) or a DynamicFunction.
    template <typename F> ClassBuilder& staticMethod(const char* name, F fn) {
        StaticMethodInfo m{name, nullptr};
        if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>)
            m.call = [fn](const std::vector<Dynamic>& args) { return reflect_detail::callFree(fn, args); };
        else
            m.call = DynamicFunction(fn);
        info_->staticMethods.push_back(std::move(m));
        return touched();
    }

    // The class default-constructs without a running game; the registry walk reads a fresh instance.
    ClassBuilder& instantiable() {
        static_assert(std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>);
        info_->make = [] { return ObjectPtr(std::make_shared<T>()); };
        return touched();
    }

    // A value type reached through its owners' fields, not an object of its own.
    ClassBuilder& valueType() {
        info_->isStruct = true;
        return touched();
    }
    // A value type that is an anonymous record to scripts.
    ClassBuilder& recordType() {
        info_->isStruct = info_->isRecord = true;
        return touched();
    }

    // Also find this table by the C++ type X (for builders over Object that stand for a template).
    template <typename X> ClassBuilder& asType() {
        ReflectRegistry::get().declare(info_->registeredName, typeid(X), typeid(void));
        return touched();
    }

    operator bool() const { return true; }

    // The T inside an object handed to a getter: the object itself, or the struct a StructRef resolves to.
    static T* self(const ObjectPtr& o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return o.get();
        } else {
            if constexpr (std::is_base_of_v<Object, T>) {
                if (auto* t = dynamic_cast<T*>(o.get())) return t;
            }
            if (auto* r = dynamic_cast<StructRefBase*>(o.get()); r && r->type == typeid(T))
                return static_cast<T*>(r->target());
            return nullptr;
        }
    }

private:
    ClassBuilder(const char* registeredName, std::type_index base)
        : info_(&ReflectRegistry::get().declare(
              registeredName,
              std::is_same_v<T, Object> ? std::type_index(typeid(void)) : std::type_index(typeid(T)), base)) {
        // A table over Object stands for a class it cannot make; a bare Object would be no instance of it.
        if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<T, Object> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            info_->construct = [] { return ObjectPtr(std::make_shared<T>()); };
    }

    ClassBuilder& add(FieldInfo f) {
        info_->fields.push_back(std::move(f));
        return touched();
    }
    ClassBuilder& touched() {
        ReflectRegistry::get().changed();
        return *this;
    }

    template <typename C, typename M> static TypeTag tagOfMember(M C::*) {
        return reflect_detail::Traits<M>::tag;
    }

    template <typename G> static TypeTag tagOfGetter() {
        return reflect_detail::Traits<std::decay_t<typename reflect_detail::CallableTraits<G>::result>>::tag;
    }

    template <typename C, typename M> static FieldGetter getterFor(M C::*member) {
        using Tr = reflect_detail::Traits<M>;
        if constexpr (Tr::live) {
            return [member](const ObjectPtr& o) -> Dynamic {
                if (!self(o)) return Dynamic();
                return Tr::readLive([o, member]() -> M* {
                    T* t = self(o);
                    return t ? &(t->*member) : nullptr;
                });
            };
        } else {
            return [member](const ObjectPtr& o) -> Dynamic {
                T* t = self(o);
                return t ? Tr::read(t->*member) : Dynamic();
            };
        }
    }

    template <typename G> static FieldGetter propertyGetter(G getter) {
        using R = std::decay_t<typename reflect_detail::CallableTraits<G>::result>;
        return [getter](const ObjectPtr& o) -> Dynamic {
            T* t = self(o);
            if (!t) return Dynamic();
            if constexpr (std::is_member_function_pointer_v<G>)
                return reflect_detail::Traits<R>::toResult((t->*getter)());
            else
                return reflect_detail::Traits<R>::toResult(getter(*t));
        };
    }

    template <typename S>
    static bool callSetter(T& t, S setter, const Dynamic& v, const std::string& fieldName) {
        using CT = reflect_detail::CallableTraits<S>;
        using V = typename reflect_detail::SetterValue<S, std::is_member_function_pointer_v<S>>::type;
        V value{};
        if (!reflect_detail::Traits<V>::write(value, v, {fieldName, NullWrite::Refuse})) return false;
        auto invoke = [&]() -> decltype(auto) {
            if constexpr (std::is_member_function_pointer_v<S>)
                return (t.*setter)(std::move(value));
            else
                return setter(t, std::move(value));
        };
        if constexpr (std::is_same_v<typename CT::result, bool>) {
            return invoke();
        } else {
            invoke();
            return true;
        }
    }

    template <typename M> static std::function<Dynamic()> staticGetter(M* p) {
        using Tr = reflect_detail::Traits<M>;
        if constexpr (Tr::live)
            return [p] { return Tr::readLive([p] { return p; }); };
        else
            return [p] { return Tr::read(*p); };
    }

    ClassInfo* info_;
};

#define REFLECT_CONCAT_(a, b) a##b
#define REFLECT_CONCAT(a, b) REFLECT_CONCAT_(a, b)
// REFLECT_CLASS(Type, "registered name"[, Base]) followed by builder calls, inside a registration function.
// The table is built on the first call only, so calling the function again (a test's set-up) adds nothing.
// `__func__` exists only inside a function: at namespace scope, where it would be a static initialiser again,
// the macro does not compile.
#define REFLECT_CLASS(Type, registeredName, ...)                                                             \
    [[maybe_unused]] static const bool REFLECT_CONCAT(reflectRegistered_, __COUNTER__) =                     \
        (static_cast<void>(__func__), ::ClassBuilder<Type>::create<__VA_ARGS__>(registeredName))
// A value struct (a point) reached through the fields of its owners.
#define REFLECT_STRUCT(Type, registeredName) REFLECT_CLASS(Type, registeredName).valueType()
// A value struct that scripts see as an anonymous record (crosses as a table).
#define REFLECT_RECORD(Type, registeredName) REFLECT_CLASS(Type, registeredName).recordType()
