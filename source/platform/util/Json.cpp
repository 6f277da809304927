/*
 * Turns JSON text into a Dynamic tree and back. parse() repairs the bytes, then the nlohmann
 * parser calls TreeBuilder for each value, key and bracket; open containers wait on its stack, and
 * the value that completes with the stack empty becomes root. stringify() runs Writer, which
 * recurses through the tree and appends to one string. Broken text reaches the caller as
 * JsonError, while values with no JSON form are written as null.
 */
#include "platform/util/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {

using ojson = nlohmann::ordered_json;

// Builds the Dynamic tree straight from the parser's events, with an explicit stack, so no reader recurses
// per level of the file.
class TreeBuilder {
public:
    using number_integer_t = ojson::number_integer_t;
    using number_unsigned_t = ojson::number_unsigned_t;
    using number_float_t = ojson::number_float_t;
    using string_t = ojson::string_t;
    using binary_t = ojson::binary_t;

    Dynamic root;
    std::string error;
    size_t errorAt = 0;

    bool null() { return add(Dynamic()); }
    bool boolean(bool v) { return add(Dynamic(v)); }
    // Integers outside 32 bits become Float: -3000000000 is stored as -3000000000.0, and beyond
    // 2^53 in size the low digits may be rounded.
    bool number_integer(number_integer_t v) {
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return add(Dynamic(static_cast<int>(v)));
        return add(Dynamic(static_cast<double>(v)));
    }
    // The parser sends integers without a minus sign here, so only the upper bound needs a test:
    // 2147483647 stays Int, 2147483648 becomes Float.
    bool number_unsigned(number_unsigned_t v) {
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return add(Dynamic(static_cast<int>(v)));
        return add(Dynamic(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t&) { return add(Dynamic(v)); }
    bool string(string_t& v) { return add(Dynamic(std::move(v))); }
    bool binary(binary_t&) { return add(Dynamic()); }
    bool start_object(std::size_t) { return open(Dynamic::record()); }
    // Kept with its own container, so an outer key survives while the value under it, itself an
    // object with keys, is built.
    bool key(string_t& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Dynamic::array()); }
    bool end_array() { return close(); }
    // Returning false makes the parser stop and sax_parse() return false; parse() then throws with
    // what is stored here.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        errorAt = position;
        return false;
    }

private:
    struct Open {
        Dynamic container;
        std::string key;
    };
    std::vector<Open> stack_;

    bool add(Dynamic v) {
        if (stack_.empty()) {
            root = std::move(v);
        } else if (Open& top = stack_.back(); top.container.isArray()) {
            top.container.push(std::move(v));
        } else {
            top.container.set(top.key, std::move(v));
        }
        return true;
    }
    // The container joins its parent only in close(). The depth limit also bounds how deep Writer
    // recurses over a tree as parsed. This error leaves errorAt at 0.
    bool open(Dynamic container) {
        if (stack_.size() >= static_cast<size_t>(Json::kMaxDepth)) {
            error = "JSON nested deeper than " + std::to_string(Json::kMaxDepth) + " levels";
            return false;
        }
        stack_.push_back({std::move(container), {}});
        return true;
    }
    bool close() {
        // Popped before add(), so that add() sees the parent. For {"a":[1]} the array takes 1, is
        // popped and set under "a"; then the record is popped and, with the stack empty, becomes
        // root.
        Dynamic done = std::move(stack_.back().container);
        stack_.pop_back();
        return add(std::move(done));
    }
};

void writeString(std::string& out, const std::string& text) {
    size_t stray = 0;
    std::string repaired = StringTools::latin1Fallback(text, &stray);
    const std::string& s = stray ? repaired : text;
    if (stray)
        traceLimited("a string written as JSON held bytes that are not UTF-8; written as Latin-1 characters");
    out += '"';
    // Unsigned, so the bytes of UTF-8 characters, 0x80 and up, do not compare below 0x20 and pass
    // through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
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

    // depth is the level of the line v starts on: members go one deeper, and the closing bracket
    // returns to depth.
    void write(const Dynamic& v, int depth) {
        switch (v.kind()) {
        case Dynamic::Kind::Null:
            out += "null";
            break;
        case Dynamic::Kind::Bool:
            out += v.asBool() ? "true" : "false";
            break;
        case Dynamic::Kind::Int:
            out += std::to_string(v.asInt());
            break;
        case Dynamic::Kind::Float: {
            double d = v.asFloat();
            // JSON has no NaN or infinity.
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            if (numbers == Json::Numbers::Exact) {
                // The shortest digits that read back as this very double (1/3, 0.1 + 0.2, -0.0 survive).
                char buf[32];
                auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
                std::string s(buf, ec == std::errc() ? end : buf);
                // 3.0 comes out as "3", which would read back as Int, so it gets ".0"; "0.1" and
                // "1e+22" already read back as Float.
                if (s.find_first_of(".e") == std::string::npos) s += ".0";
                out += s;
            } else {
                out += floatToString(d);
            }
            break;
        }
        case Dynamic::Kind::String:
            writeString(out, v.asString());
            break;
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
        // A record member of such a kind keeps its key, with null as the value.
        default:
            out += "null";
            break; // objects and functions have no JSON form
        }
    }
};

} // namespace

Dynamic Json::parse(std::string_view text, std::string_view source) {
    size_t stray = 0;
    std::string clean = StringTools::latin1Fallback(StringTools::stripBom(text), &stray);
    if (stray)
        trace(source.empty() ? std::string_view("JSON text") : source, ": ", static_cast<int>(stray),
              " byte(s) that are not UTF-8 read as Latin-1 characters");
    TreeBuilder builder;
    bool ok;
    try {
        // Text after the first value counts as an error too: "{} x" fails.
        ok = ojson::sax_parse(clean, &builder);
    } catch (const ojson::exception& e) {
        throw JsonError(e.what(), 0);
    }
    // The position counts bytes in clean, after the byte-order mark is gone and stray bytes are
    // converted.
    if (!ok) throw JsonError(builder.error.empty() ? "broken JSON" : builder.error, builder.errorAt);
    // A plain return would copy a member of a local object, so the move is spelled out.
    return std::move(builder.root);
}

std::string Json::stringify(const Dynamic& value, Layout layout, Numbers numbers) {
    Writer w{layout, numbers, {}};
    w.write(value, 0);
    return std::move(w.out);
}
