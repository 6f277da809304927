#include "platform/render/FlxShader.h"

namespace {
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

const std::string DEFAULT_VERTEX = R"(void main() {
    texCoord = texCoordIn;
    spriteAlpha = alphaIn;
    colorMultiplier = colorMultiplierIn;
    colorOffset = vec4(0.0);
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";
} // namespace

FlxShader::FlxShader(std::string fragmentSource, std::string vertexSource)
    : fragment_(std::move(fragmentSource)), vertex_(std::move(vertexSource)),
      key_(fragment_ + '\1' + vertex_) {}

std::vector<double> FlxShader::valuesOf(const std::string& name) const {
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

FlxGraphicsShader::FlxGraphicsShader(const std::string& fragmentBody, const std::string& vertexBody)
    : FlxShader(FRAGMENT_HEADER + (fragmentBody.empty() ? DEFAULT_FRAGMENT : fragmentBody),
                VERTEX_HEADER + (vertexBody.empty() ? DEFAULT_VERTEX : vertexBody)) {}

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
