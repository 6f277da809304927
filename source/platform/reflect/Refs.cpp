/*
 * Gives struct references their registered class name, looked up once at construction, and
 * supports writes that fill a struct from a record or get refused.
 */
#include "platform/reflect/Refs.h"

#include "platform/reflect/Builder.h"
#include "platform/reflect/Registry.h"
#include "platform/util/Trace.h"

StructRefBase::StructRefBase(std::type_index type) : type(type), info_(ReflectRegistry::get().find(type)) {}

const char* StructRefBase::className() const {
    return info_ ? info_->registeredName.c_str() : "Object";
}

namespace reflect_detail {
// `wrap` turns the raw pointer into an object that field setters accept. Names without a writable
// field are skipped, and true means only that the type is a record.
bool assignMembers(std::type_index type, void* p, const Dynamic& record, Dynamic (*wrap)(void*)) {
    const ClassInfo* info = ReflectRegistry::get().find(type);
    if (!info || !info->isRecord) return false;
    Dynamic target = wrap(p);
    for (auto& [name, value] : record.recordPtr()->entries())
        if (auto* f = info->findField(name); f && f->set) f->set(target.objectPtr(), value);
    return true;
}

void traceRefused(const WriteContext& ctx, const Dynamic& value, const char* expected) {
    trace("Refused a write to ", ctx.field, ": ", value.toString(), " is not ", expected);
}
} // namespace reflect_detail
