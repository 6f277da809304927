#pragma once
// The tables behind by-name access: for each registered class its instance fields (declaration order),
// statics and methods. Classes register from static initialisers beside their own code (see Builder.h);
// bases are linked and the lookups hashed on first use.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/util/Dynamic.h"

enum class TypeTag { Any, Bool, Int, Float, String, Array, Object, Struct, Opaque, Function };
const char* typeTagName(TypeTag t);

// Getters and setters receive the object itself; a setter answers whether it stored the value.
using FieldGetter = std::function<Dynamic(const ObjectPtr& self)>;
using FieldSetter = std::function<bool(const ObjectPtr& self, const Dynamic& value)>;
using MethodCall = std::function<Dynamic(const ObjectPtr& self, const std::vector<Dynamic>& args)>;

struct FieldInfo {
    std::string name;
    TypeTag type = TypeTag::Any;
    FieldGetter get;
    FieldSetter set; // empty: read-only
};

struct StaticInfo {
    std::string name;
    TypeTag type = TypeTag::Any;
    std::function<Dynamic()> get;
    std::function<bool(const Dynamic&)> set; // empty: read-only
};

struct MethodInfo {
    std::string name;
    MethodCall call;
};

struct StaticMethodInfo {
    std::string name;
    DynamicFunction call;
};

struct ClassInfo {
    std::string registeredName;
    const ClassInfo* base = nullptr;
    // A value type reached through a field of its owner (a point), not an object of its own.
    bool isStruct = false;
    // A value struct that stands for an anonymous record (a tempo-change entry): it crosses to scripts as
    // a table and takes a record's members on writes.
    bool isRecord = false;
    // A class whose instances default-construct without a game running (the registry walk test makes them).
    std::function<ObjectPtr()> make;
    // A fresh default-constructed instance, for every class that has such a constructor (a screen restarts
    // through it); null otherwise.
    std::function<ObjectPtr()> construct;

    std::vector<FieldInfo> fields; // declaration order, own fields only
    std::vector<StaticInfo> statics;
    std::vector<MethodInfo> methods;
    std::vector<StaticMethodInfo> staticMethods;

    // Own fields first, then the bases'. Null when absent.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    const StaticInfo* findStatic(std::string_view name) const;
    const StaticMethodInfo* findStaticMethod(std::string_view name) const;
    bool isA(std::string_view registeredName) const;

    // Filled when the registry links the tables.
    std::unordered_map<std::string_view, const FieldInfo*> fieldIndex;
    std::unordered_map<std::string_view, const MethodInfo*> methodIndex;
    std::unordered_map<std::string_view, const StaticInfo*> staticIndex;
    std::unordered_map<std::string_view, const StaticMethodInfo*> staticMethodIndex;
    std::type_index baseType = typeid(void);
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class ReflectRegistry {
public:
    static ReflectRegistry& get();

    // Creates the entry on first call; registering the same name again extends it.
    ClassInfo& declare(const std::string& registeredName, std::type_index type, std::type_index baseType);

    // Exact and case-sensitive. Null for unknown names.
    const ClassInfo* find(std::string_view registeredName);
    const ClassInfo* find(std::type_index type);
    // The table of a live object: its className(), else null.
    const ClassInfo* classOf(const Object& o);
    // Every registered class, in registration order.
    std::vector<const ClassInfo*> all();
    // A table changed: link again before the next lookup.
    void changed() { linked_ = false; }

private:
    void link();
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, ClassInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    bool linked_ = false;
};
