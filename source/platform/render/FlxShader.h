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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/Object.h"

template <typename T> class ShaderParameter {
public:
    std::vector<T> value;
};

class FlxShader : public Object {
public:
    FlxShader(std::string fragmentSource, std::string vertexSource);
    const char* className() const override { return "openfl.display.Shader"; }

    const std::string& fragmentSource() const { return fragment_; }
    const std::string& vertexSource() const { return vertex_; }
    // Both sources: instances with the same key share one program.
    const std::string& programKey() const { return key_; }

    // The parameter of that name, made empty on first use.
    ShaderParameter<double>& floatParam(const std::string& name) { return floats[name]; }
    ShaderParameter<int>& intParam(const std::string& name) { return ints[name]; }
    ShaderParameter<bool>& boolParam(const std::string& name) { return bools[name]; }

    std::map<std::string, ShaderParameter<double>> floats;
    std::map<std::string, ShaderParameter<int>> ints;
    std::map<std::string, ShaderParameter<bool>> bools;

    // The values of a parameter of any kind as numbers; empty when none is set.
    std::vector<double> valuesOf(const std::string& name) const;

private:
    std::string fragment_;
    std::string vertex_;
    std::string key_;
};

class FlxGraphicsShader : public FlxShader {
public:
    // An empty vertex body uses the standard vertex stage.
    explicit FlxGraphicsShader(const std::string& fragmentBody = "", const std::string& vertexBody = "");
    const char* className() const override { return "flixel.graphics.tile.FlxGraphicsShader"; }

    static const std::string& fragmentHeader();
    static const std::string& vertexHeader();
    // The bodies of the standard stages.
    static const std::string& defaultFragmentBody();
    static const std::string& defaultVertexBody();
};

using FlxShaderPtr = std::shared_ptr<FlxShader>;
