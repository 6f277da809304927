#pragma once
// By-name access to the input classes: KeyboardScheme and Device values travel as opaque enumeration values,
// like Control, and arguments given by name are read leniently (an enumeration value, or its name).
#include <optional>

#include "core/Controls.h"
#include "platform/reflect/Builder.h"

namespace reflect_detail {

template <> struct Traits<KeyboardScheme> : OpaqueTraits<KeyboardScheme> {};
template <> struct Traits<Device> : OpaqueTraits<Device> {};

} // namespace reflect_detail

namespace ControlsReflect {

template <typename T> std::optional<T> opaque(const Dynamic& v) {
    if (auto* ref = dynamic_cast<OpaqueRefBase*>(v.objectPtr().get()); ref && ref->type == typeid(T))
        if (auto* p = static_cast<T*>(ref->target())) return *p;
    return std::nullopt;
}

// A Control value, or its name ("NOTE_LEFT").
std::optional<Control> control(const Dynamic& v);
// A KeyboardScheme value, or the name of one that takes no argument ("Solo").
std::optional<KeyboardScheme> scheme(const Dynamic& v);
std::optional<Device> device(const Dynamic& v);
std::vector<int> ints(const Dynamic& v);

} // namespace ControlsReflect
