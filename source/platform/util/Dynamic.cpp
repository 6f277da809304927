/*
 * Implements a variant value together with its two containers, a growable array and a record that
 * keeps its keys in insertion order. Arrays, records and functions are held through shared
 * pointers, so copying a value copies the handle and a write through one copy shows in the others;
 * deepCopy() is the way to separate them. Accessors don't throw on a wrong kind: they fall back to
 * null, zero, NaN or an empty pointer, and writes to a non-container do nothing.
 */
#include "platform/util/Dynamic.h"

#include <cmath>

#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"

size_t OwnedArray::size() const {
    return items.size();
}
Dynamic OwnedArray::get(size_t i) const {
    // Reading past the end yields null, while set() past the end grows the array.
    return i < items.size() ? items[i] : Dynamic();
}
void OwnedArray::set(size_t i, const Dynamic& v) {
    // Setting index 5 in an array of 2 makes its size 6, with nulls at 2 to 4.
    if (i >= items.size()) items.resize(i + 1);
    items[i] = v;
}
void OwnedArray::push(const Dynamic& v) {
    items.push_back(v);
}
void OwnedArray::insert(size_t i, const Dynamic& v) {
    // An index past the end appends.
    if (i > items.size()) i = items.size();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), v);
}
void OwnedArray::removeAt(size_t i) {
    if (i < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
}
void OwnedArray::resize(size_t n) {
    items.resize(n);
}

bool Record::has(std::string_view key) const {
    return index_.count(std::string(key)) != 0;
}
// The pointer leads into entries_, so don't hold it across calls that add or remove keys.
const Dynamic* Record::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}
Dynamic* Record::find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}
Dynamic Record::get(std::string_view key) const {
    const Dynamic* d = find(key);
    return d ? *d : Dynamic();
}
void Record::set(std::string_view key, Dynamic v) {
    // An existing key keeps its place in the order and just gets the new value.
    if (Dynamic* d = find(key)) {
        *d = std::move(v);
        return;
    }
    // The index stores the entry's position, so it is taken before the entry is appended.
    index_.emplace(std::string(key), entries_.size());
    entries_.emplace_back(std::string(key), std::move(v));
}
bool Record::remove(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Positions after the erased entry shift down by one: removing "a" from a, b, c moves "b" from
    // 1 to 0. The whole index is rebuilt, so a removal costs time in proportion to the record's
    // size.
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].first, i);
    return true;
}
std::vector<std::string> Record::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& e : entries_)
        out.push_back(e.first);
    return out;
}

Dynamic::Dynamic(const char* s) {
    // A null pointer leaves the value null instead of making a string. The array, record, object
    // and function constructors follow the same rule, so a held pointer is not empty.
    if (s) v_ = std::string(s);
}
Dynamic::Dynamic(std::shared_ptr<IArray> a) {
    if (a) v_ = std::move(a);
}
Dynamic::Dynamic(std::shared_ptr<Record> r) {
    if (r) v_ = std::move(r);
}
Dynamic::Dynamic(ObjectPtr o) {
    if (o) v_ = std::move(o);
}
Dynamic::Dynamic(DynamicFunction f) {
    if (f) v_ = std::make_shared<DynamicFunction>(std::move(f));
}

Dynamic Dynamic::array(std::initializer_list<Dynamic> items) {
    auto a = std::make_shared<OwnedArray>();
    a->items.assign(items.begin(), items.end());
    return Dynamic(std::shared_ptr<IArray>(std::move(a)));
}
Dynamic Dynamic::arrayOf(std::vector<Dynamic> items) {
    auto a = std::make_shared<OwnedArray>();
    a->items = std::move(items);
    return Dynamic(std::shared_ptr<IArray>(std::move(a)));
}
Dynamic Dynamic::record() {
    return Dynamic(std::make_shared<Record>());
}
Dynamic Dynamic::record(std::initializer_list<std::pair<const char*, Dynamic>> members) {
    auto r = std::make_shared<Record>();
    // A key listed twice ends with the later value at the first one's position.
    for (auto& m : members)
        r->set(m.first, m.second);
    return Dynamic(std::move(r));
}

bool Dynamic::asBool() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(v_);
    case Kind::Int:
        return std::get<int32_t>(v_) != 0;
    case Kind::Float:
        // Uses the same conversion as asInt(), so a float is true exactly when asInt() is not 0.
        return stdInt(std::get<double>(v_)) != 0;
    case Kind::Null:
        return false;
    // Strings, containers, objects and functions are true whatever they hold, even an empty string
    // or array.
    default:
        return true;
    }
}

int32_t Dynamic::asInt() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int:
        return std::get<int32_t>(v_);
    case Kind::Float:
        return stdInt(std::get<double>(v_));
    default:
        // Text is not parsed: the string "12" gives 0 here and NaN from asFloat().
        return 0;
    }
}

double Dynamic::asFloat() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::Int:
        return std::get<int32_t>(v_);
    case Kind::Float:
        return std::get<double>(v_);
    case Kind::Null:
        return 0.0;
    default:
        return std::nan("");
    }
}

std::string Dynamic::asString() const {
    // Null becomes empty text here but "null" in toString(), which also prints the nulls nested in
    // arrays and records.
    if (isNull()) return "";
    if (isString()) return std::get<std::string>(v_);
    return toString();
}

std::string Dynamic::toString() const {
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return std::get<bool>(v_) ? "true" : "false";
    case Kind::Int:
        return std::to_string(std::get<int32_t>(v_));
    case Kind::Float:
        return floatToString(std::get<double>(v_));
    case Kind::String:
        return std::get<std::string>(v_);
    case Kind::Array: {
        std::string out = "[";
        auto& a = arrayPtr();
        // Arrays are joined with a bare comma and records with a comma and a space: [1,2] but {a:
        // 1, b: 2}.
        for (size_t i = 0; i < a->size(); ++i) {
            if (i) out += ",";
            out += a->get(i).toString();
        }
        return out + "]";
    }
    case Kind::Record: {
        std::string out = "{";
        bool first = true;
        for (auto& [k, v] : recordPtr()->entries()) {
            if (!first) out += ", ";
            first = false;
            out += k + ": " + v.toString();
        }
        return out + "}";
    }
    case Kind::Object:
        return std::string("[object ") + objectPtr()->className() + "]";
    case Kind::Function:
        return "<function>";
    }
    return "null";
}

const std::shared_ptr<IArray>& Dynamic::arrayPtr() const {
    // The accessors return references, so a mismatch needs an empty object that outlives the call.
    // Callers must check the kind or the pointer before dereferencing.
    static const std::shared_ptr<IArray> none;
    return isArray() ? std::get<std::shared_ptr<IArray>>(v_) : none;
}
const std::shared_ptr<Record>& Dynamic::recordPtr() const {
    static const std::shared_ptr<Record> none;
    return isRecord() ? std::get<std::shared_ptr<Record>>(v_) : none;
}
const ObjectPtr& Dynamic::objectPtr() const {
    static const ObjectPtr none;
    return isObject() ? std::get<ObjectPtr>(v_) : none;
}
const DynamicFunction& Dynamic::function() const {
    static const DynamicFunction none;
    return isFunction() ? *std::get<std::shared_ptr<DynamicFunction>>(v_) : none;
}

bool Dynamic::has(std::string_view key) const {
    return isRecord() && recordPtr()->has(key);
}
Dynamic Dynamic::get(std::string_view key) const {
    return isRecord() ? recordPtr()->get(key) : Dynamic();
}
// Const because the handle stays the same; the record it points to is what changes.
void Dynamic::set(std::string_view key, Dynamic v) const {
    if (isRecord()) recordPtr()->set(key, std::move(v));
}

size_t Dynamic::size() const {
    if (isArray()) return arrayPtr()->size();
    if (isRecord()) return recordPtr()->size();
    return 0;
}
Dynamic Dynamic::at(size_t i) const {
    return isArray() ? arrayPtr()->get(i) : Dynamic();
}
void Dynamic::setAt(size_t i, Dynamic v) const {
    if (isArray()) arrayPtr()->set(i, v);
}
void Dynamic::push(Dynamic v) const {
    if (isArray()) arrayPtr()->push(v);
}

Dynamic Dynamic::deepCopy() const {
    if (isArray()) {
        std::vector<Dynamic> items;
        auto& a = arrayPtr();
        items.reserve(a->size());
        for (size_t i = 0; i < a->size(); ++i)
            items.push_back(a->get(i).deepCopy());
        // The copy is an OwnedArray whatever IArray implementation the source used.
        return arrayOf(std::move(items));
    }
    if (isRecord()) {
        auto r = std::make_shared<Record>();
        for (auto& [k, v] : recordPtr()->entries())
            r->set(k, v.deepCopy());
        return Dynamic(std::move(r));
    }
    // Plain values are copied, while objects and functions stay shared with the source.
    return *this;
}

bool Dynamic::equals(const Dynamic& o) const {
    // Numbers compare across kinds, so the int 1 equals the float 1.0. An int32 fits a double
    // exactly, so nothing is lost, and NaN equals nothing, itself included.
    if (isNumber() && o.isNumber()) return asFloat() == o.asFloat();
    if (kind() != o.kind()) return false;
    switch (kind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Kind::String:
        return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    case Kind::Array:
        // Containers compare by identity: two separate arrays with the same items are not equal,
        // and neither is a deepCopy() to its source.
        return arrayPtr() == o.arrayPtr();
    case Kind::Record:
        return recordPtr() == o.recordPtr();
    case Kind::Object:
        return objectPtr() == o.objectPtr();
    case Kind::Function:
        return std::get<std::shared_ptr<DynamicFunction>>(v_) ==
               std::get<std::shared_ptr<DynamicFunction>>(o.v_);
    default:
        return false;
    }
}
