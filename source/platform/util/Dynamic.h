#pragma once
// One value type for data files, save slots, reflection and the Lua boundary. Arrays, records and objects
// are shared handles, as in a garbage-collected runtime: copying a Dynamic copies the reference, so a script
// or the chart editor editing a section edits the very record the game holds.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/util/Object.h"

class Dynamic;
class IArray;
class Record;

using DynamicFunction = std::function<Dynamic(const std::vector<Dynamic>& args)>;

class Dynamic {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Record, Object, Function };

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool b) : v_(b) {}
    Dynamic(int v) : v_(static_cast<int32_t>(v)) {}
    Dynamic(double v) : v_(v) {}
    Dynamic(const char* s);
    Dynamic(std::string s) : v_(std::move(s)) {}
    Dynamic(std::string_view s) : v_(std::string(s)) {}
    Dynamic(std::shared_ptr<IArray> a);
    Dynamic(std::shared_ptr<Record> r);
    Dynamic(ObjectPtr o);
    Dynamic(DynamicFunction f);
    // Refuse other arithmetic types instead of picking a surprising overload.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
             !std::is_same_v<T, double>) Dynamic(T v) {
        if constexpr (std::is_floating_point_v<T>)
            v_ = static_cast<double>(v);
        else
            v_ = static_cast<int32_t>(v);
    }

    static Dynamic array(std::initializer_list<Dynamic> items = {});
    static Dynamic arrayOf(std::vector<Dynamic> items);
    static Dynamic record();
    static Dynamic record(std::initializer_list<std::pair<const char*, Dynamic>> members);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isFloat() const { return kind() == Kind::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isRecord() const { return kind() == Kind::Record; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isFunction() const { return kind() == Kind::Function; }

    // Typed readings with the runtime defaults: absent or null reads 0, false, "".
    // A number reads true when its integer part is not zero (a chart's changeBPM may be a number).
    bool asBool() const;
    int32_t asInt() const;        // a Float is cut toward zero, saturating
    double asFloat() const;       // NaN for non-numbers other than null (0) and bool
    std::string asString() const; // "" for null; other kinds give their string form
    // The string form ("null" for null), as printing the value would show it.
    std::string toString() const;

    const std::shared_ptr<IArray>& arrayPtr() const;
    const std::shared_ptr<Record>& recordPtr() const;
    const ObjectPtr& objectPtr() const;
    const DynamicFunction& function() const;
    template <typename T> std::shared_ptr<T> as() const {
        return isObject() ? std::dynamic_pointer_cast<T>(objectPtr()) : nullptr;
    }

    // Record members (null when absent or when this is not a record).
    bool has(std::string_view key) const;
    Dynamic get(std::string_view key) const;
    Dynamic operator[](std::string_view key) const { return get(key); }
    Dynamic operator[](const char* key) const { return get(key); }
    void set(std::string_view key, Dynamic v) const;

    // Array elements (null when out of range or when this is not an array).
    size_t size() const;
    Dynamic at(size_t i) const;
    Dynamic operator[](size_t i) const { return at(i); }
    Dynamic operator[](int i) const { return i < 0 ? Dynamic() : at(static_cast<size_t>(i)); }
    void setAt(size_t i, Dynamic v) const;
    void push(Dynamic v) const;

    Dynamic deepCopy() const;

    // The runtime's equality: numbers by value (1 == 1.0), strings by content, references by identity.
    bool equals(const Dynamic& other) const;
    friend bool operator==(const Dynamic& a, const Dynamic& b) { return a.equals(b); }

private:
    std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<IArray>,
                 std::shared_ptr<Record>, ObjectPtr, std::shared_ptr<DynamicFunction>>
        v_;
};

// The containers come after Dynamic: they hold Dynamic values, which clang needs complete there.
// A live array. OwnedArray holds its own elements; reflection adds views over host vectors.
class IArray {
public:
    virtual ~IArray() = default;
    virtual size_t size() const = 0;
    virtual Dynamic get(size_t i) const = 0;
    // Writing past the end lengthens the array (the gap reads null).
    virtual void set(size_t i, const Dynamic& v) = 0;
    virtual void push(const Dynamic& v) = 0;
    virtual void insert(size_t i, const Dynamic& v) = 0;
    virtual void removeAt(size_t i) = 0;
    virtual void resize(size_t n) = 0;
};

class OwnedArray final : public IArray {
public:
    std::vector<Dynamic> items;
    size_t size() const override;
    Dynamic get(size_t i) const override;
    void set(size_t i, const Dynamic& v) override;
    void push(const Dynamic& v) override;
    void insert(size_t i, const Dynamic& v) override;
    void removeAt(size_t i) override;
    void resize(size_t n) override;
};

// An insertion-ordered string-keyed map.
class Record {
public:
    bool has(std::string_view key) const;
    const Dynamic* find(std::string_view key) const;
    Dynamic* find(std::string_view key);
    Dynamic get(std::string_view key) const; // null when absent
    void set(std::string_view key, Dynamic v);
    bool remove(std::string_view key);
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, Dynamic>>& entries() const { return entries_; }
    std::vector<std::string> keys() const;

private:
    std::vector<std::pair<std::string, Dynamic>> entries_;
    std::unordered_map<std::string, size_t> index_;
};
