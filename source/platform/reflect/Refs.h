#pragma once
// Live references that by-name access hands out: an array view over a host vector, a value struct reached
// through its owner (a sprite's scale point), an opaque host value (a map, an enumeration value). Each holds
// a resolver that finds the target again at every access, so a vector that reallocated or an owner that went
// away reads empty instead of dangling.
#include <functional>
#include <typeindex>
#include <vector>

#include "platform/util/Dynamic.h"

struct ClassInfo;

// Arrays that know the empty value of their element type (0 for numbers, false for flags, else null).
class TypedArray : public IArray {
public:
    virtual Dynamic emptyElement() const = 0;
};

class StructRefBase : public Object {
public:
    StructRefBase(std::type_index type);
    const char* className() const override;
    virtual void* target() const = 0; // null once the owner is gone
    const std::type_index type;

private:
    const ClassInfo* info_;
};

template <typename S> class StructRef final : public StructRefBase {
public:
    explicit StructRef(std::function<S*()> resolve)
        : StructRefBase(typeid(S)), resolve_(std::move(resolve)) {}
    void* target() const override { return resolve_(); }
    S* get() const { return resolve_(); }

private:
    std::function<S*()> resolve_;
};

class OpaqueRefBase : public Object {
public:
    OpaqueRefBase(std::type_index type, const char* kindName) : type(type), kindName_(kindName) {}
    const char* className() const override { return kindName_; }
    virtual void* target() const = 0;
    const std::type_index type;

private:
    const char* kindName_;
};

template <typename V> class OpaqueRef final : public OpaqueRefBase {
public:
    OpaqueRef(std::function<V*()> resolve, const char* kindName)
        : OpaqueRefBase(typeid(V), kindName), resolve_(std::move(resolve)) {}
    void* target() const override { return resolve_(); }
    V* get() const { return resolve_(); }

private:
    std::function<V*()> resolve_;
};

// A class as a value: reading and writing names on it reaches its statics.
class ClassRef final : public Object {
public:
    explicit ClassRef(const ClassInfo* info) : info(info) {}
    const char* className() const override { return "Class"; }
    const ClassInfo* const info;
};
