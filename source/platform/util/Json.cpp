#include "platform/util/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"

namespace {

using ojson = nlohmann::ordered_json;

Dynamic fromJson(const ojson& j) {
    switch (j.type()) {
    case ojson::value_t::null: return Dynamic();
    case ojson::value_t::boolean: return Dynamic(j.get<bool>());
    case ojson::value_t::number_integer: {
        int64_t v = j.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return Dynamic(static_cast<int>(v));
        return Dynamic(static_cast<double>(v));
    }
    case ojson::value_t::number_unsigned: {
        uint64_t v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Dynamic(static_cast<int>(v));
        return Dynamic(static_cast<double>(v));
    }
    case ojson::value_t::number_float: return Dynamic(j.get<double>());
    case ojson::value_t::string: return Dynamic(j.get<std::string>());
    case ojson::value_t::array: {
        std::vector<Dynamic> items;
        items.reserve(j.size());
        for (auto& e : j) items.push_back(fromJson(e));
        return Dynamic::arrayOf(std::move(items));
    }
    case ojson::value_t::object: {
        auto r = std::make_shared<Record>();
        for (auto it = j.begin(); it != j.end(); ++it) r->set(it.key(), fromJson(it.value()));
        return Dynamic(std::move(r));
    }
    default: return Dynamic();
    }
}

void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

struct Writer {
    Json::Layout layout;
    Json::Numbers numbers;
    std::string out;

    void newline(int depth) {
        if (layout != Json::Layout::Pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(depth), '\t');
    }

    void write(const Dynamic& v, int depth) {
        switch (v.kind()) {
        case Dynamic::Kind::Null: out += "null"; break;
        case Dynamic::Kind::Bool: out += v.asBool() ? "true" : "false"; break;
        case Dynamic::Kind::Int: out += std::to_string(v.asInt()); break;
        case Dynamic::Kind::Float: {
            double d = v.asFloat();
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            std::string s = floatToString(d);
            if (numbers == Json::Numbers::Exact && s.find_first_of(".e") == std::string::npos) s += ".0";
            out += s;
            break;
        }
        case Dynamic::Kind::String: writeString(out, v.asString()); break;
        case Dynamic::Kind::Array: {
            auto& a = v.arrayPtr();
            if (a->size() == 0) {
                out += "[]";
                break;
            }
            out += '[';
            for (size_t i = 0; i < a->size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                write(a->get(i), depth + 1);
            }
            newline(depth);
            out += ']';
            break;
        }
        case Dynamic::Kind::Record: {
            auto& r = v.recordPtr();
            if (r->size() == 0) {
                out += "{}";
                break;
            }
            out += '{';
            bool first = true;
            for (auto& [k, e] : r->entries()) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                writeString(out, k);
                out += layout == Json::Layout::Pretty ? ": " : ":";
                write(e, depth + 1);
            }
            newline(depth);
            out += '}';
            break;
        }
        default: out += "null"; break; // objects and functions have no JSON form
        }
    }
};

} // namespace

Dynamic Json::parse(std::string_view text) {
    std::string clean = StringTools::stripBom(text);
    try {
        return fromJson(ojson::parse(clean));
    } catch (const ojson::parse_error& e) {
        throw JsonError(e.what(), e.byte);
    } catch (const ojson::exception& e) {
        throw JsonError(e.what(), 0);
    }
}

std::string Json::stringify(const Dynamic& value, Layout layout, Numbers numbers) {
    Writer w{layout, numbers, {}};
    w.write(value, 0);
    return std::move(w.out);
}
