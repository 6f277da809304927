#pragma once
// Base of every object that scripts and by-name access can reach. The reflection registry maps the
// registered class name to a table of fields; className() finds that table for a live object.
#include <cstddef>
#include <memory>
#include <string>

class Object;
using ObjectPtr = std::shared_ptr<Object>;

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The registered name of the most derived class that registered itself.
    virtual const char* className() const { return "Object"; }

    // Groups open their member list to by-name access (scripts index members and remove them by index).
    // -1: not a group.
    virtual int reflectMemberCount() const { return -1; }
    virtual ObjectPtr reflectMember(size_t) const { return nullptr; }
    virtual void reflectRemoveMember(const ObjectPtr&, bool /*splice*/) {}
    virtual int* reflectMaxSize() { return nullptr; }
};
