// Shaders carry no script-visible fields of their own; the tables link the game's effect shaders to a base.
#include "platform/Registrations.h"
#include "platform/reflect/Builder.h"
#include "platform/render/FlxShader.h"

void reflectRender() {
    REFLECT_CLASS(FlxShader, "openfl.display.Shader");

    REFLECT_CLASS(FlxGraphicsShader, "flixel.graphics.tile.FlxGraphicsShader", FlxShader);
}
