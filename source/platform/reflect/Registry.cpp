/*
 * Stores the class tables and answers look-ups by name, by C++ type or by live object. declare()
 * and changed() only mark the tables as unlinked; the next find() or all() runs link(), which
 * resolves the bases and rebuilds the name indexes. Classes can therefore register in any order, a
 * derived class before its base included.
 */
#include "platform/reflect/Registry.h"

#include <unordered_set>

const char* typeTagName(TypeTag t) {
    switch (t) {
    case TypeTag::Any:
        return "Dynamic";
    case TypeTag::Bool:
        return "Bool";
    case TypeTag::Int:
        return "Int";
    case TypeTag::Float:
        return "Float";
    case TypeTag::String:
        return "String";
    case TypeTag::Array:
        return "Array";
    case TypeTag::Object:
        return "Object";
    case TypeTag::Struct:
        return "Struct";
    case TypeTag::Opaque:
        return "Opaque";
    case TypeTag::Function:
        return "Function";
    }
    return "Dynamic";
}

template <typename Map> static auto lookup(const Map& m, std::string_view name) -> typename Map::mapped_type {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const FieldInfo* ClassInfo::findField(std::string_view name) const {
    return lookup(fieldIndex, name);
}
const MethodInfo* ClassInfo::findMethod(std::string_view name) const {
    return lookup(methodIndex, name);
}
const StaticInfo* ClassInfo::findStatic(std::string_view name) const {
    return lookup(staticIndex, name);
}
const StaticMethodInfo* ClassInfo::findStaticMethod(std::string_view name) const {
    return lookup(staticMethodIndex, name);
}

// The class itself counts as a match. The walk follows the base pointers that link() sets.
bool ClassInfo::isA(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->registeredName == name) return true;
    return false;
}

ReflectRegistry& ReflectRegistry::get() {
    static ReflectRegistry registry;
    return registry;
}

// Tables are held by unique_ptr, so the returned reference stays valid while classes_ grows.
ClassInfo& ReflectRegistry::declare(const std::string& registeredName, std::type_index type,
                                    std::type_index baseType) {
    linked_ = false;
    ClassInfo* info;
    if (auto it = byName_.find(registeredName); it != byName_.end()) {
        info = it->second;
    } else {
        classes_.push_back(std::make_unique<ClassInfo>());
        info = classes_.back().get();
        info->registeredName = registeredName;
        byName_[registeredName] = info;
    }
    // `void` stands for "no type given": it adds no type entry, and a later call without a base
    // keeps the one set earlier.
    if (type != typeid(void)) byType_.insert_or_assign(type, info);
    if (baseType != typeid(void)) info->baseType = baseType;
    return *info;
}

const ClassInfo* ReflectRegistry::find(std::string_view registeredName) {
    if (!linked_) link();
    auto it = byName_.find(registeredName);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ReflectRegistry::find(std::type_index type) {
    if (!linked_) link();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The name decides, not the C++ type: an object of an unregistered subclass that inherits
// className() gets the table of its registered base.
const ClassInfo* ReflectRegistry::classOf(const Object& o) {
    return find(std::string_view(o.className()));
}

std::vector<const ClassInfo*> ReflectRegistry::all() {
    if (!linked_) link();
    std::vector<const ClassInfo*> out;
    for (auto& c : classes_)
        out.push_back(c.get());
    return out;
}

void ReflectRegistry::link() {
    linked_ = true;
    for (auto& c : classes_) {
        // Links are rebuilt from nothing on each run, and a class whose base type maps to itself
        // gets no base.
        c->base = nullptr;
        if (c->baseType != typeid(void))
            if (auto it = byType_.find(c->baseType); it != byType_.end() && it->second != c.get())
                c->base = it->second;
    }
    for (auto& c : classes_) {
        // The indexes hold pointers into the vectors and views of the names stored there. Adding
        // an entry may move them, so the old contents are dropped before refilling.
        c->fieldIndex.clear();
        c->methodIndex.clear();
        c->staticIndex.clear();
        c->staticMethodIndex.clear();
        // Own names first so that they shadow the bases'; a cycle of bases stops at the first repeat.
        std::unordered_set<const ClassInfo*> seen;
        // try_emplace keeps the first entry of a name, which is what makes the order of this walk
        // matter.
        for (const ClassInfo* k = c.get(); k && seen.insert(k).second; k = k->base) {
            for (auto& f : k->fields)
                c->fieldIndex.try_emplace(f.name, &f);
            for (auto& m : k->methods)
                c->methodIndex.try_emplace(m.name, &m);
        }
        // Statics belong to the class that declares them, as the runtime's class values have them.
        for (auto& s : c->statics)
            c->staticIndex.try_emplace(s.name, &s);
        for (auto& m : c->staticMethods)
            c->staticMethodIndex.try_emplace(m.name, &m);
    }
}
