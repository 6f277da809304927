#pragma once
// Fragment shaders for sprites. A game shader derives from FlxGraphicsShader and passes its fragment body
// (GLSL ES 1.00 style: texture2D, gl_FragColor, varying); the platform prepends the header below and
// compiles it at the first draw, once per distinct source, so instances share one program.
//
// The fragment header declares, for the body to use (do not redeclare them):
//   uniform sampler2D bitmap;        the sprite's texture (premultiplied alpha)
//   uniform vec2 textureSize;        its size in pixels
//   uniform bool hasTransform;       always true
//   uniform bool hasColorTransform;  true: colorMultiplier/colorOffset apply
//   in vec2 texCoord;                the texture coordinate, 0..1 across the texture
//   in float spriteAlpha;            the sprite's alpha
//   in vec4 colorMultiplier;         the sprite's tint (rgb) and 1
//   in vec4 colorOffset;             added after the multiplier, 0..1
//   vec4 sampleSprite(sampler2D tex, vec2 uv);
//       samples; transparent texels give vec4(0); with a colour transform un-premultiplies, multiplies and
//       offsets, clamps, re-premultiplies; multiplies by spriteAlpha; returns premultiplied colour.
//   texture2D, gl_FragColor and varying map onto their GLSL 3.30 forms.
// A custom vertex body gets the vertex header: attributes position (vec2, camera pixels), texCoordIn
// (vec2), alphaIn (float), colorMultiplierIn (vec4); uniform mat4 projection (camera pixels to clip space),
// textureSize, hasTransform, hasColorTransform; and it must write texCoord, spriteAlpha, colorMultiplier and
// colorOffset (out) and gl_Position.
//
// Parameters are set by name on the instance (floatParam("uTime").value = {0, 0, 0}); each is uploaded to
// the uniform of the same name before the instance draws, and a uniform never set reads 0.
//
// Sprite values: a shader may name up to four numbers of parameters that travel with each sprite's vertices
// instead of being uniforms (the body reads them under their names and does not declare them). Instances
// of one program whose other parameters are equal then draw together whatever their sprite values, which
// is what lets thousands of notes with their own colours share one draw.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/Object.h"

template <typename T> class ShaderParameter {
public:
    std::vector<T> value;
};

struct SpriteValue {
    enum class Kind { Float, Int, Bool };
    std::string name;
    Kind kind = Kind::Float;
    int components = 1; // 1..4; all of a shader's sprite values hold four numbers at most
};

// One program's text. Equal texts are one object, so instances compare programs by pointer and no
// instance copies the text.
class ShaderSource {
public:
    static constexpr int MAX_SPRITE_VALUES = 4;
    static std::shared_ptr<const ShaderSource> intern(std::string fragment, std::string vertex,
                                                      std::vector<SpriteValue> spriteValues = {});
    ShaderSource(std::string fragment, std::string vertex, std::vector<SpriteValue> spriteValues,
                 std::string key);

    const std::string fragment;
    const std::string vertex;
    const std::vector<SpriteValue> spriteValues;
    const std::string key;
    bool isSpriteValue(const std::string& name) const;
};

class FlxShader : public Object {
public:
    FlxShader(std::string fragmentSource, std::string vertexSource);
    explicit FlxShader(std::shared_ptr<const ShaderSource> source);
    const char* className() const override { return "openfl.display.Shader"; }

    const std::string& fragmentSource() const { return source_->fragment; }
    const std::string& vertexSource() const { return source_->vertex; }
    // Both sources: instances with the same key share one program.
    const std::string& programKey() const { return source_->key; }
    const std::shared_ptr<const ShaderSource>& source() const { return source_; }
    const std::vector<SpriteValue>& spriteValues() const { return source_->spriteValues; }

    // The parameter of that name, made empty on first use.
    ShaderParameter<double>& floatParam(const std::string& name) { return floats[name]; }
    ShaderParameter<int>& intParam(const std::string& name) { return ints[name]; }
    ShaderParameter<bool>& boolParam(const std::string& name) { return bools[name]; }

    std::map<std::string, ShaderParameter<double>> floats;
    std::map<std::string, ShaderParameter<int>> ints;
    std::map<std::string, ShaderParameter<bool>> bools;

    // The values of a parameter of any kind as numbers; empty when none is set.
    std::vector<double> valuesOf(const std::string& name) const;
    // The same without a copy: up to max of them into out, zeros after those set; returns how many were set.
    size_t readValues(const std::string& name, float* out, size_t max) const;
    // The sprite values packed in declaration order, zeros where unset.
    void writeSpriteValues(float out[ShaderSource::MAX_SPRITE_VALUES]) const;
    // Same program and the same values for every parameter that is not a sprite value (unset reads as
    // empty): the two draw alike apart from what travels with the vertices.
    bool drawsLike(const FlxShader& other) const;

private:
    // Whether every parameter is a sprite value: judged by name, again whenever a parameter was made.
    bool onlySpriteValues() const;
    std::shared_ptr<const ShaderSource> source_;
    // The parameter each sprite value reads, found by name once: thousands of sprites draw with one shader
    // each frame. Parameters are only ever added, so the look-ups stand while the maps keep their sizes. A
    // copy of the shader finds its own.
    struct ValueParams {
        enum class From : uint8_t { None, Floats, Ints, Bools };
        From from[ShaderSource::MAX_SPRITE_VALUES] = {};
        const void* param[ShaderSource::MAX_SPRITE_VALUES] = {};
        size_t sizes[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
        ValueParams() = default;
        ValueParams(const ValueParams&) {}
        ValueParams& operator=(const ValueParams&) {
            sizes[0] = SIZE_MAX;
            return *this;
        }
    };
    void findValueParams() const;
    mutable ValueParams valueParams_;
    mutable size_t judgedSizes_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    mutable bool onlySpriteValues_ = false;
};

class FlxGraphicsShader : public FlxShader {
public:
    // An empty vertex body uses the standard vertex stage.
    explicit FlxGraphicsShader(const std::string& fragmentBody = "", const std::string& vertexBody = "",
                               const std::vector<SpriteValue>& spriteValues = {});
    // A source made once by sourceOf, for shaders made by the thousand.
    explicit FlxGraphicsShader(std::shared_ptr<const ShaderSource> source) : FlxShader(std::move(source)) {}
    const char* className() const override { return "flixel.graphics.tile.FlxGraphicsShader"; }

    // The full program for these bodies: headers, the sprite values' declarations, the bodies.
    static std::shared_ptr<const ShaderSource> sourceOf(const std::string& fragmentBody,
                                                        const std::string& vertexBody = "",
                                                        const std::vector<SpriteValue>& spriteValues = {});
    static const std::string& fragmentHeader();
    static const std::string& vertexHeader();
    // The bodies of the standard stages.
    static const std::string& defaultFragmentBody();
    static const std::string& defaultVertexBody();
};

using FlxShaderPtr = std::shared_ptr<FlxShader>;
