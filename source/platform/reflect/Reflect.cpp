/*
 * Turns names and indexes from scripts into reads, writes and calls on live values. getProperty
 * and setProperty do the central work: they branch on the kind of the target, then use the class
 * tables of ReflectRegistry for objects and class values. The static, path and member functions
 * reduce their input to one value and one name and hand over to that pair. A miss travels through
 * them as a null Dynamic, so a chain of reads needs no checks by the caller, while a ReflectError
 * from a write passes through unchanged.
 */
#include "platform/reflect/Reflect.h"

#include <unordered_map>

#include "platform/reflect/Conv.h"
#include "platform/reflect/Refs.h"
#include "platform/util/StringTools.h"

namespace Reflect {

static const std::string kInvalidField = "Invalid field:";

static const ClassRef* asClassRef(const Dynamic& v) {
    return v.isObject() ? dynamic_cast<const ClassRef*>(v.objectPtr().get()) : nullptr;
}

// The cache is keyed by the table's address, so repeated look-ups of one class share a single
// ClassRef. An unknown name returns before the cache is touched and leaves no entry.
Dynamic resolveClass(std::string_view registeredName) {
    const ClassInfo* info = ReflectRegistry::get().find(registeredName);
    if (!info) return Dynamic();
    // One value per class, made on first use: class paths run every frame in some scripts.
    static std::unordered_map<const ClassInfo*, ObjectPtr> values;
    auto& v = values[info];
    if (!v) v = std::make_shared<ClassRef>(info);
    return Dynamic(v);
}

bool isClass(const Dynamic& v) {
    return asClassRef(v) != nullptr;
}

const ClassInfo* classInfoOf(const Dynamic& v) {
    if (!v.isObject()) return nullptr;
    // A class value must be tested first: classOf would look up its className(), "Class", instead
    // of the class it refers to.
    if (auto* c = asClassRef(v)) return c->info;
    return ReflectRegistry::get().classOf(*v.objectPtr());
}

// The function holds its object weakly, so a script that stores it does not keep the object alive.
// Called after the object is gone, it does nothing and gives null.
static Dynamic boundMethod(const ObjectPtr& self, const MethodInfo* m) {
    std::weak_ptr<Object> weak = self;
    return Dynamic(DynamicFunction([weak, m](const std::vector<Dynamic>& args) -> Dynamic {
        auto s = weak.lock();
        return s ? m->call(s, args) : Dynamic();
    }));
}

Dynamic getProperty(const Dynamic& target, std::string_view name) {
    switch (target.kind()) {
    case Dynamic::Kind::Record:
        return target.get(name);
    case Dynamic::Kind::Array:
        return name == "length" ? Dynamic(static_cast<int32_t>(target.size())) : Dynamic();
    case Dynamic::Kind::Object:
        break;
    default:
        return Dynamic();
    }
    // Class values are objects too, so they have to branch off here, before the instance look-up
    // below.
    if (auto* c = asClassRef(target)) {
        if (auto* s = c->info->findStatic(name)) return s->get();
        if (auto* m = c->info->findStaticMethod(name)) return Dynamic(m->call);
        return Dynamic();
    }
    const ObjectPtr& self = target.objectPtr();
    const ClassInfo* info = ReflectRegistry::get().classOf(*self);
    if (!info) return Dynamic();
    // Fields are tried before methods, so a field hides a method of the same name. Both indexes
    // include the names of the base classes.
    if (auto* f = info->findField(name)) return f->get(self);
    if (auto* m = info->findMethod(name)) return boundMethod(self, m);
    return Dynamic();
}

bool setProperty(const Dynamic& target, std::string_view name, const Dynamic& value) {
    switch (target.kind()) {
    case Dynamic::Kind::Record:
        target.set(name, value);
        return true;
    case Dynamic::Kind::Array:
        // This holds for every name, `length` included.
        throw ReflectError(kInvalidField + std::string(name));
    case Dynamic::Kind::Object:
        break;
    default:
        return false;
    }
    if (auto* c = asClassRef(target)) {
        auto* s = c->info->findStatic(name);
        // Three things must hold: the static exists, it has a setter, and the setter took the
        // value. An unknown static therefore gives false where an instance would throw.
        return s && s->set && s->set(value);
    }
    const ObjectPtr& self = target.objectPtr();
    const ClassInfo* info = ReflectRegistry::get().classOf(*self);
    // A declared field ends the search here, even when it is read-only or its setter refuses the
    // value; only undeclared names can reach the throw.
    if (const FieldInfo* f = info ? info->findField(name) : nullptr) return f->set && f->set(self, value);
    if (info && info->findMethod(name)) return false;
    throw ReflectError(kInvalidField + std::string(name));
}

Dynamic getStatic(std::string_view className, std::string_view field) {
    return getProperty(resolveClass(className), field);
}

bool setStatic(std::string_view className, std::string_view field, const Dynamic& value) {
    Dynamic c = resolveClass(className);
    return !c.isNull() && setProperty(c, field, value);
}

// An empty piece (an empty path, two dots in a row, a dot at either end) names no field.
static bool hasEmptyPiece(std::string_view path) {
    return path.empty() || path.front() == '.' || path.back() == '.' ||
           path.find("..") != std::string_view::npos;
}

// Walks all pieces but the last; gives the value reached and the last piece.
static Dynamic walkToLast(const Dynamic& start, std::string_view path, std::string_view& last) {
    // For "a.b.c" this reads a, then b, and leaves "c" in last; without a dot it returns start
    // itself. An early return leaves last unset, so callers test the result for null before using
    // it. Pieces are names, never indexes: "0" on an array reads null.
    Dynamic v = start;
    size_t from = 0;
    for (size_t dot; (dot = path.find('.', from)) != std::string_view::npos; from = dot + 1) {
        if (v.isNull()) return v;
        v = getProperty(v, path.substr(from, dot - from));
    }
    last = path.substr(from);
    return v;
}

Dynamic getPath(const Dynamic& start, std::string_view path) {
    if (hasEmptyPiece(path)) return Dynamic();
    std::string_view last;
    Dynamic v = walkToLast(start, path, last);
    return v.isNull() ? v : getProperty(v, last);
}

// Missing steps are not created: if "a.b" reads null, writing "a.b.c" returns false.
bool setPath(const Dynamic& start, std::string_view path, const Dynamic& value) {
    if (hasEmptyPiece(path)) return false;
    std::string_view last;
    Dynamic v = walkToLast(start, path, last);
    return !v.isNull() && setProperty(v, last, value);
}

// Only the space character is dropped; tabs and line breaks stay.
std::string dropBlanks(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path)
        if (c != ' ') out += c;
    return out;
}

Dynamic index(const Dynamic& container, int32_t i) {
    if (!container.isArray()) return Dynamic();
    const auto& arr = container.arrayPtr();
    // The sign is tested before the cast, since -1 as size_t would be a huge index. Reading index
    // 5 of three numbers falls through to the typed array's empty value, 0.
    if (i >= 0 && static_cast<size_t>(i) < arr->size()) return arr->get(static_cast<size_t>(i));
    if (auto* typed = dynamic_cast<const TypedArray*>(arr.get())) return typed->emptyElement();
    return Dynamic();
}

bool storeIndex(const Dynamic& container, int32_t i, const Dynamic& value) {
    if (!container.isArray() || i < 0) return false;
    container.arrayPtr()->set(static_cast<size_t>(i), value);
    return true;
}

// A negative member count marks an object that is not a group; an empty group counts 0 and still
// passes.
bool isGroup(const Dynamic& v) {
    return v.isObject() && v.objectPtr()->reflectMemberCount() >= 0;
}

Dynamic groupMember(const Dynamic& group, int32_t i) {
    if (!isGroup(group) || i < 0) return Dynamic();
    auto m = group.objectPtr()->reflectMember(static_cast<size_t>(i));
    return m ? Dynamic(m) : Dynamic();
}

Dynamic getMember(const Dynamic& container, int32_t idx, const Dynamic& key) {
    // An Int key 3 becomes the field name "3" here, whereas on an array of arrays getMember(grid,
    // 2, 0) reads grid[2][0].
    if (isGroup(container)) return getProperty(groupMember(container, idx), Conv::toString(key));
    Dynamic element = index(container, idx);
    if (element.isNull()) return Dynamic();
    if (key.isInt()) return index(element, key.asInt());
    return getProperty(element, Conv::toString(key));
}

bool setMember(const Dynamic& container, int32_t idx, const Dynamic& key, const Dynamic& value) {
    if (isGroup(container)) {
        Dynamic member = groupMember(container, idx);
        return !member.isNull() && setProperty(member, Conv::toString(key), value);
    }
    Dynamic element = index(container, idx);
    if (element.isNull()) return false;
    if (key.isInt()) return storeIndex(element, key.asInt(), value);
    return setProperty(element, Conv::toString(key), value);
}

Dynamic asRecord(const Dynamic& v) {
    if (!v.isObject() || !dynamic_cast<const StructRefBase*>(v.objectPtr().get())) return v;
    const ClassInfo* info = ReflectRegistry::get().classOf(*v.objectPtr());
    if (!info || !info->isRecord) return v;
    Dynamic out = Dynamic::record();
    // Each table lists only its own fields, so the bases are walked as well.
    for (const ClassInfo* c = info; c; c = c->base)
        for (auto& f : c->fields)
            out.set(f.name, f.get(v.objectPtr()));
    return out;
}

Dynamic callMethod(const Dynamic& target, std::string_view name, const std::vector<Dynamic>& args) {
    if (target.isArray() && name == "remove") {
        const auto& arr = target.arrayPtr();
        // Without an argument the call looks for a null element.
        Dynamic wanted = args.empty() ? Dynamic() : args[0];
        for (size_t i = 0; i < arr->size(); ++i)
            if (arr->get(i).equals(wanted)) {
                arr->removeAt(i);
                return Dynamic(true);
            }
        return Dynamic(false);
    }
    if (target.isObject() && !isClass(target)) {
        const ClassInfo* info = ReflectRegistry::get().classOf(*target.objectPtr());
        // Here a registered method wins over a field of the same name, unlike in getProperty. It
        // receives the object directly, without a bound function in between.
        if (auto* m = info ? info->findMethod(name) : nullptr) return m->call(target.objectPtr(), args);
    }
    // Reached by class values for their static methods, and by records and objects whose field
    // holds a function.
    Dynamic fn = getProperty(target, name);
    if (fn.isFunction()) return fn.function()(args);
    throw ReflectError("No method " + std::string(name));
}

} // namespace Reflect
