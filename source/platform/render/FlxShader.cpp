/*
 * Builds shader program texts, shares them between instances, and reads the parameters each
 * instance holds. FlxGraphicsShader wraps a body in the headers below and interns the result, so
 * equal programs are one ShaderSource and can be compared by pointer. Parameters lie in three
 * maps, for floats, ints and bools. Those named as sprite values are packed by writeSpriteValues
 * into numbers that travel with each quad; the others must be equal before drawsLike lets two
 * shaders share a batch.
 */
#include "platform/render/FlxShader.h"

#include <algorithm>
#include <unordered_map>

#include "platform/util/Trace.h"

namespace {
// The defines let bodies written with `varying`, `texture2D` and `gl_FragColor` compile as version
// 330. Texels are premultiplied, so sampleSprite divides by alpha before tinting and multiplies
// again after; the early return for alpha 0 avoids a division by zero. Example: red 0.25 at alpha
// 0.5 is straight red 0.5; a red multiplier of 2 makes it 1.0, stored again as 0.5.
const std::string FRAGMENT_HEADER = R"(#version 330 core
#define varying in
#define texture2D texture
out vec4 fragColor;
#define gl_FragColor fragColor
uniform sampler2D bitmap;
uniform vec2 textureSize;
uniform bool hasTransform;
uniform bool hasColorTransform;
in vec2 texCoord;
in float spriteAlpha;
in vec4 colorMultiplier;
in vec4 colorOffset;
vec4 sampleSprite(sampler2D tex, vec2 uv) {
    vec4 color = texture(tex, uv);
    if (color.a == 0.0) return vec4(0.0);
    if (hasColorTransform) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(color * colorMultiplier + colorOffset, 0.0, 1.0);
        color = vec4(color.rgb * color.a, color.a);
    }
    return color * spriteAlpha;
}
#line 1
)";

// The four outputs must keep the names and types of the fragment header's inputs, or the two
// stages do not link. Locations 0 to 3 are taken here; sourceOf adds location 4 for sprite values.
const std::string VERTEX_HEADER = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoordIn;
layout(location = 2) in float alphaIn;
layout(location = 3) in vec4 colorMultiplierIn;
uniform mat4 projection;
uniform vec2 textureSize;
uniform bool hasTransform;
uniform bool hasColorTransform;
out vec2 texCoord;
out float spriteAlpha;
out vec4 colorMultiplier;
out vec4 colorOffset;
#line 1
)";

const std::string DEFAULT_FRAGMENT = R"(void main() {
    gl_FragColor = sampleSprite(bitmap, texCoord);
}
)";

// Writes all outputs that the fragment header reads. A custom vertex body has to do the same,
// since an output left unwritten is undefined in the fragment stage.
const std::string DEFAULT_VERTEX = R"(void main() {
    texCoord = texCoordIn;
    spriteAlpha = alphaIn;
    colorMultiplier = colorMultiplierIn;
    colorOffset = vec4(0.0);
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";
// The sprite values reach the fragment stage as one flat vec4; each name stands for its part of it.
std::string spriteValueDeclarations(const std::vector<SpriteValue>& values) {
    std::string out = "flat in vec4 spriteValues;\n";
    int offset = 0;
    for (auto& v : values) {
        // Values are packed in declaration order. A one-part float followed by a two-part bool
        // gives `spriteValues.x` and then `spriteValues.yz`, the latter wrapped as
        // notEqual(spriteValues.yz, vec2(0.0)).
        std::string part = "spriteValues." + std::string("xyzw").substr(static_cast<size_t>(offset),
                                                                        static_cast<size_t>(v.components));
        std::string expr;
        const std::string n = std::to_string(v.components);
        switch (v.kind) {
        case SpriteValue::Kind::Float:
            expr = part;
            break;
        case SpriteValue::Kind::Int:
            expr = (v.components == 1 ? "int(" : "ivec" + n + "(") + part + ")";
            break;
        case SpriteValue::Kind::Bool:
            expr = v.components == 1 ? part + " != 0.0" : "notEqual(" + part + ", vec" + n + "(0.0))";
            break;
        }
        // The outer parentheses keep the text together inside larger expressions: without them
        // `!flag` would negate the number instead of the comparison.
        out += "#define " + v.name + " (" + expr + ")\n";
        offset += v.components;
    }
    return out;
}

std::string withoutLastLine(const std::string& header) {
    // The headers end with "#line 1\n" so that the body's lines count from 1.
    return header.substr(0, header.size() - std::string("#line 1\n").size());
}

// The table holds weak pointers, so a program lives only as long as something outside uses it.
std::unordered_map<std::string, std::weak_ptr<const ShaderSource>>& interned() {
    static std::unordered_map<std::string, std::weak_ptr<const ShaderSource>> table;
    return table;
}

// The pointer leads into the map itself; null means the name is absent.
template <typename Map> const typename Map::mapped_type* paramIn(const Map& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

// Walks two parameter maps in step, passing over sprite values and empty parameters.
template <typename Map> bool sameShared(const Map& a, const Map& b, const ShaderSource& src) {
    // Entries are paired by position, so both maps must list their names in the same order. An
    // empty parameter counts as absent: {a: [], b: [1]} equals {b: [1]}.
    auto ia = a.begin(), ib = b.begin();
    auto skip = [&](auto& it, const Map& m) {
        while (it != m.end() && (it->second.value.empty() || src.isSpriteValue(it->first)))
            ++it;
    };
    for (;;) {
        skip(ia, a);
        skip(ib, b);
        // Equal only if both walks end together; a parameter left over on one side is a
        // difference.
        if (ia == a.end() || ib == b.end()) return ia == a.end() && ib == b.end();
        if (ia->first != ib->first || ia->second.value != ib->second.value) return false;
        ++ia, ++ib;
    }
}
} // namespace

ShaderSource::ShaderSource(std::string f, std::string v, std::vector<SpriteValue> sv, std::string k)
    : fragment(std::move(f)), vertex(std::move(v)), spriteValues(std::move(sv)), key(std::move(k)) {}

bool ShaderSource::isSpriteValue(const std::string& name) const {
    for (auto& v : spriteValues)
        if (v.name == name) return true;
    return false;
}

std::shared_ptr<const ShaderSource> ShaderSource::intern(std::string fragment, std::string vertex,
                                                         std::vector<SpriteValue> spriteValues) {
    // The separator keeps the parts apart: without it fragment "ab" with vertex "c" and fragment
    // "a" with vertex "bc" would share a key. Sprite values belong to the key because two equal
    // texts may still declare different ones.
    std::string key = fragment + '\1' + vertex;
    for (auto& v : spriteValues)
        key += '\1' + v.name + ':' + std::to_string(static_cast<int>(v.kind)) + std::to_string(v.components);
    auto& table = interned();
    if (auto it = table.find(key); it != table.end())
        if (auto live = it->second.lock()) return live;
    // Forget the programs no instance uses any more, now and then.
    if (table.size() > 64) std::erase_if(table, [](auto& entry) { return entry.second.expired(); });
    auto made = std::make_shared<const ShaderSource>(std::move(fragment), std::move(vertex),
                                                     std::move(spriteValues), key);
    // Also replaces an expired entry that was found under this key.
    table[key] = made;
    return made;
}

FlxShader::FlxShader(std::string fragmentSource, std::string vertexSource)
    : source_(ShaderSource::intern(std::move(fragmentSource), std::move(vertexSource))) {}

FlxShader::FlxShader(std::shared_ptr<const ShaderSource> source) : source_(std::move(source)) {}

std::vector<double> FlxShader::valuesOf(const std::string& name) const {
    // A name present among the floats decides the answer even if its value is empty; ints and
    // bools are then not looked at.
    if (auto it = floats.find(name); it != floats.end()) return it->second.value;
    std::vector<double> out;
    if (auto it = ints.find(name); it != ints.end())
        for (int v : it->second.value)
            out.push_back(v);
    else if (auto b = bools.find(name); b != bools.end())
        for (bool v : b->second.value)
            out.push_back(v ? 1 : 0);
    return out;
}

// Fills all `max` numbers but returns how many the parameter supplied: [1, 2] with max 4 writes 1,
// 2, 0, 0 and returns 2.
size_t FlxShader::readValues(const std::string& name, float* out, size_t max) const {
    size_t n = 0;
    if (auto* f = paramIn(floats, name))
        for (; n < max && n < f->value.size(); ++n)
            out[n] = static_cast<float>(f->value[n]);
    else if (auto* i = paramIn(ints, name))
        for (; n < max && n < i->value.size(); ++n)
            out[n] = static_cast<float>(i->value[n]);
    else if (auto* b = paramIn(bools, name))
        for (; n < max && n < b->value.size(); ++n)
            out[n] = b->value[n] ? 1.0f : 0.0f;
    for (size_t k = n; k < max; ++k)
        out[k] = 0;
    return n;
}

// Remembers where each sprite value's parameter lies, so that writeSpriteValues need not search
// the maps by name for every quad.
void FlxShader::findValueParams() const {
    using From = ValueParams::From;
    auto& c = valueParams_;
    size_t i = 0;
    for (auto& v : source_->spriteValues) {
        if (i >= static_cast<size_t>(ShaderSource::MAX_SPRITE_VALUES)) break;
        // The map of the declared kind first, then as readValues looks: floats, ints, bools.
        const From order[4] = {v.kind == SpriteValue::Kind::Bool  ? From::Bools
                               : v.kind == SpriteValue::Kind::Int ? From::Ints
                                                                  : From::Floats,
                               From::Floats, From::Ints, From::Bools};
        c.from[i] = From::None;
        c.param[i] = nullptr;
        // The declared kind appears twice in the order; the second look finds nothing new and does
        // no harm.
        for (From f : order) {
            const void* p = f == From::Floats ? static_cast<const void*>(paramIn(floats, v.name))
                            : f == From::Ints ? static_cast<const void*>(paramIn(ints, v.name))
                                              : static_cast<const void*>(paramIn(bools, v.name));
            if (p) {
                c.from[i] = f;
                c.param[i] = p;
                break;
            }
        }
        ++i;
    }
    // These sizes are what writeSpriteValues compares to decide whether to search again.
    c.sizes[0] = floats.size();
    c.sizes[1] = ints.size();
    c.sizes[2] = bools.size();
}

void FlxShader::writeSpriteValues(float out[ShaderSource::MAX_SPRITE_VALUES]) const {
    using From = ValueParams::From;
    constexpr size_t MAX = ShaderSource::MAX_SPRITE_VALUES;
    auto& c = valueParams_;
    if (c.sizes[0] != floats.size() || c.sizes[1] != ints.size() || c.sizes[2] != bools.size())
        findValueParams();
    size_t offset = 0, i = 0;
    for (auto& v : source_->spriteValues) {
        // The last value is cut to the room left: with three numbers already written, a two-part
        // value gets one.
        const size_t n = std::min(static_cast<size_t>(v.components), MAX - offset);
        auto copy = [&](const auto& values) {
            size_t k = 0;
            for (; k < n && k < values.size(); ++k)
                out[offset + k] = static_cast<float>(values[k]);
            for (; k < n; ++k)
                out[offset + k] = 0;
        };
        // `from` records which map the untyped pointer came from, and the cast must follow it
        // exactly.
        switch (c.from[i]) {
        case From::Floats:
            copy(static_cast<const ShaderParameter<double>*>(c.param[i])->value);
            break;
        case From::Ints:
            copy(static_cast<const ShaderParameter<int>*>(c.param[i])->value);
            break;
        case From::Bools:
            copy(static_cast<const ShaderParameter<bool>*>(c.param[i])->value);
            break;
        case From::None:
            for (size_t k = 0; k < n; ++k)
                out[offset + k] = 0;
            break;
        }
        offset += n;
        // Stops before i passes the end of the remembered entries.
        if (++i >= MAX || offset >= MAX) break;
    }
    for (; offset < MAX; ++offset)
        out[offset] = 0;
}

// The answer is kept together with the map sizes it was judged at, and judged again when one of
// them differs.
bool FlxShader::onlySpriteValues() const {
    const size_t sizes[3] = {floats.size(), ints.size(), bools.size()};
    if (std::equal(sizes, sizes + 3, judgedSizes_)) return onlySpriteValues_;
    std::copy(sizes, sizes + 3, judgedSizes_);
    auto all = [&](const auto& m) {
        return std::all_of(m.begin(), m.end(), [&](auto& e) { return source_->isSpriteValue(e.first); });
    };
    onlySpriteValues_ = all(floats) && all(ints) && all(bools);
    return onlySpriteValues_;
}

bool FlxShader::drawsLike(const FlxShader& other) const {
    if (this == &other) return true;
    if (source_ != other.source_) return false;
    // Cheap tests come first. If both shaders hold nothing but sprite values, they may differ in
    // those and still share a batch, because the quads carry them.
    if (onlySpriteValues() && other.onlySpriteValues()) return true;
    return sameShared(floats, other.floats, *source_) && sameShared(ints, other.ints, *source_) &&
           sameShared(bools, other.bools, *source_);
}

std::shared_ptr<const ShaderSource>
FlxGraphicsShader::sourceOf(const std::string& fragmentBody, const std::string& vertexBody,
                            const std::vector<SpriteValue>& spriteValues) {
    const std::string& fragment = fragmentBody.empty() ? DEFAULT_FRAGMENT : fragmentBody;
    const std::string& vertex = vertexBody.empty() ? DEFAULT_VERTEX : vertexBody;
    // Without sprite values the headers go in whole, line reset included.
    if (spriteValues.empty()) return ShaderSource::intern(FRAGMENT_HEADER + fragment, VERTEX_HEADER + vertex);
    int total = 0;
    for (auto& v : spriteValues)
        total += v.components;
    if (total > ShaderSource::MAX_SPRITE_VALUES)
        trace("a shader's sprite values hold more than four numbers; the rest read 0");
    // The body's main runs first; the vertex stage then hands the sprite values on unchanged.
    std::string vertexText = withoutLastLine(VERTEX_HEADER) +
                             "layout(location = 4) in vec4 spriteValuesIn;\nflat out vec4 spriteValues;\n"
                             "#define main spriteMain\n#line 1\n" +
                             vertex +
                             "\n#undef main\nvoid main() {\n    spriteMain();\n    spriteValues = "
                             "spriteValuesIn;\n}\n";
    // The declarations go before the line reset, so compile errors still count lines from the
    // start of the body. The vertex text does the same, and renames the body's `main` so that a
    // second `main` can call it.
    std::string fragmentText =
        withoutLastLine(FRAGMENT_HEADER) + spriteValueDeclarations(spriteValues) + "#line 1\n" + fragment;
    return ShaderSource::intern(std::move(fragmentText), std::move(vertexText), spriteValues);
}

// sourceOf runs before the FlxShader base exists, so it works from its arguments alone.
FlxGraphicsShader::FlxGraphicsShader(const std::string& fragmentBody, const std::string& vertexBody,
                                     const std::vector<SpriteValue>& spriteValues)
    : FlxShader(sourceOf(fragmentBody, vertexBody, spriteValues)) {}

const std::string& FlxGraphicsShader::fragmentHeader() {
    return FRAGMENT_HEADER;
}
const std::string& FlxGraphicsShader::vertexHeader() {
    return VERTEX_HEADER;
}
const std::string& FlxGraphicsShader::defaultFragmentBody() {
    return DEFAULT_FRAGMENT;
}
const std::string& FlxGraphicsShader::defaultVertexBody() {
    return DEFAULT_VERTEX;
}
