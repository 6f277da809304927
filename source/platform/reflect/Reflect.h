#pragma once
// By-name access to the game: fields of objects, statics of classes found by their registered name, dotted
// paths, array and group members. Names that lead nowhere read null and write nothing; the one error is a
// write of a name that an instance does not declare, raised as ReflectError("Invalid field:" + name) for the
// script bridge to turn into a script error.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/util/Dynamic.h"

class ReflectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Reflect {

// A class as a value (statics answer to names on it); null for unknown names and for enumerations.
Dynamic resolveClass(std::string_view registeredName);
bool isClass(const Dynamic& v);
// The table that answers for a value: an object's class, or the class a class value names.
const ClassInfo* classInfoOf(const Dynamic& v);

// One name on a value. Objects: their fields through getters, methods as function values; classes: their
// statics; records: members; arrays: a read-only `length`. Anything else, or an absent name, reads null.
Dynamic getProperty(const Dynamic& target, std::string_view name);
// Writes through the field's setter with the value converted to the field's type. Answers whether a value
// was stored. Null targets, primitives, read-only fields, methods and unknown statics take nothing; records
// add the member; an undeclared name on an instance or an array throws ReflectError.
bool setProperty(const Dynamic& target, std::string_view name, const Dynamic& value);

Dynamic getStatic(std::string_view className, std::string_view field);
bool setStatic(std::string_view className, std::string_view field, const Dynamic& value);

// Dotted paths: split at every "."; all pieces but the last are read in turn, then the last is read or
// written. A null on the way reads null and writes nothing; an empty piece names nothing.
Dynamic getPath(const Dynamic& start, std::string_view path);
bool setPath(const Dynamic& start, std::string_view path, const Dynamic& value);
// Tween targets drop every blank first ("boyfriend . scale" is "boyfriend.scale").
std::string dropBlanks(std::string_view path);

// [i] on an array: element i; out of range, the element type's empty value (null, 0, false); other values
// give null. A store lengthens the array to i + 1; a negative index or a non-array stores nothing.
Dynamic index(const Dynamic& container, int32_t i);
bool storeIndex(const Dynamic& container, int32_t i, const Dynamic& value);

// Typed groups of any member type; a sprite group is not one.
bool isGroup(const Dynamic& v);
// members[i] of a group; null out of range.
Dynamic groupMember(const Dynamic& group, int32_t i);

// A member's field, as the group functions of scripts reach it. On a group the key is always a field name
// (its string form) of members[index]; otherwise element = container[index], and an Int key indexes the
// element while any other key names a field of it.
Dynamic getMember(const Dynamic& container, int32_t index, const Dynamic& key);
bool setMember(const Dynamic& container, int32_t index, const Dynamic& key, const Dynamic& value);

// A value struct registered as a record, as a record of its members (a snapshot); anything else unchanged.
Dynamic asRecord(const Dynamic& v);

// Calls a method by name: an object's registered method, a class's static method, a function value held in
// a field, or an array's `remove` (the first equal element). Throws ReflectError when there is none.
Dynamic callMethod(const Dynamic& target, std::string_view name, const std::vector<Dynamic>& args);

} // namespace Reflect
