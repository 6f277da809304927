#pragma once
// Base of every object that scripts and by-name access can reach. The reflection registry maps the
// registered class name to a table of fields; className() finds that table for a live object.
#include <memory>
#include <string>

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The registered name of the most derived class that registered itself.
    virtual const char* className() const { return "Object"; }
};

using ObjectPtr = std::shared_ptr<Object>;
