// Reading and writing the running game by name: dotted paths from the gameplay screen or from a class,
// members of its groups and arrays, and the objects a script remembers under a tag to walk a chain over
// several calls. Names that lead nowhere read nil and write nothing.
#include <optional>

#include "platform/reflect/Conv.h"
#include "platform/reflect/Reflect.h"
#include "scripting/ScriptFunctionBodies.h"
#include "scripting/TembraLua.h"

namespace ScriptBodies {

namespace {

// A class by name, or the gameplay screen when no name is given.
Dynamic startOf(TembraLua& host, const std::optional<std::string>& className) {
    return className ? Reflect::resolveClass(*className) : host.screen();
}

// What the group functions reach: on a group the member's field named by the key; otherwise the element
// at the index, then its item (an Int key) or its field. No value when the element is nil.
std::optional<Dynamic> reach(const Dynamic& container, int32_t index, const Dynamic& key) {
    if (Reflect::isGroup(container)) return Reflect::getMember(container, index, key);
    if (Reflect::index(container, index).isNull()) return std::nullopt;
    return Reflect::getMember(container, index, key);
}

Dynamic* remembered(TembraLua& host, const std::string& tag) {
    auto it = host.accessedProps.find(tag);
    return it == host.accessedProps.end() ? nullptr : &it->second;
}

} // namespace

SCRIPT_BODY(getProperty) {
    return Reflect::getPath(host.screen(), args.text(0));
}

SCRIPT_BODY(setProperty) {
    Reflect::setPath(host.screen(), args.text(0), args.any(1));
    return Dynamic();
}

SCRIPT_BODY(getPropertyFromGroup) {
    Dynamic container = Reflect::getProperty(host.screen(), args.text(0));
    return Reflect::getMember(container, args.integer(1), args.any(2));
}

SCRIPT_BODY(setPropertyFromGroup) {
    Dynamic container = Reflect::getProperty(host.screen(), args.text(0));
    Reflect::setMember(container, args.integer(1), args.any(2), args.any(3));
    return Dynamic();
}

SCRIPT_BODY(removeFromGroup) {
    Dynamic container = Reflect::getProperty(host.screen(), args.text(0));
    int32_t index = args.integer(1);
    if (Reflect::isGroup(container)) {
        Dynamic member = Reflect::groupMember(container, index);
        if (member.isNull()) return Dynamic();
        if (!args.flag(2)) Reflect::callMethod(member, "kill", {});
        Reflect::callMethod(container, "remove", {member, Dynamic(true)});
        if (!args.flag(3)) Reflect::callMethod(member, "destroy", {});
    } else if (!container.isNull()) {
        Reflect::callMethod(container, "remove", {Reflect::index(container, index)});
    }
    return Dynamic();
}

SCRIPT_BODY(getPropertyFromClass) {
    return Reflect::getPath(Reflect::resolveClass(args.text(0)), args.text(1));
}

SCRIPT_BODY(setPropertyFromClass) {
    Reflect::setPath(Reflect::resolveClass(args.text(0)), args.text(1), args.any(2));
    return Dynamic();
}

SCRIPT_BODY(accessPropertyFirst) {
    Dynamic start = startOf(host, args.string(1));
    host.accessedProps[args.text(0)] = Reflect::getProperty(start, args.text(2));
    return Dynamic();
}

SCRIPT_BODY(accessPropertyFromGroupFirst) {
    Dynamic container = Reflect::getProperty(startOf(host, args.string(1)), args.text(2));
    if (auto value = reach(container, args.integer(3), args.any(4)))
        host.accessedProps[args.text(0)] = *value;
    return Dynamic();
}

SCRIPT_BODY(accessProperty) {
    if (Dynamic* entry = remembered(host, args.text(0))) *entry = Reflect::getProperty(*entry, args.text(1));
    return Dynamic();
}

SCRIPT_BODY(accessPropertyFromGroup) {
    if (Dynamic* entry = remembered(host, args.text(0)))
        if (auto value = reach(*entry, args.integer(1), args.any(2))) *entry = *value;
    return Dynamic();
}

SCRIPT_BODY(getAccessedPropertyValue) {
    Dynamic* entry = remembered(host, args.text(0));
    return entry ? Reflect::getProperty(*entry, args.text(1)) : Dynamic();
}

SCRIPT_BODY(setAccessedPropertyValue) {
    if (Dynamic* entry = remembered(host, args.text(0)))
        Reflect::setProperty(*entry, args.text(1), args.any(2));
    return Dynamic();
}

SCRIPT_BODY(getAccessedPropertyValueFromGroup) {
    Dynamic* entry = remembered(host, args.text(0));
    return entry ? Reflect::getMember(*entry, args.integer(1), args.any(2)) : Dynamic();
}

SCRIPT_BODY(setAccessedPropertyValueFromGroup) {
    if (Dynamic* entry = remembered(host, args.text(0)))
        Reflect::setMember(*entry, args.integer(1), args.any(2), args.any(3));
    return Dynamic();
}

} // namespace ScriptBodies
