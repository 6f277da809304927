/*
 * Turns a key code into a short label, trying the two digit ranges first, then a list of special
 * cases, and last the key's own name with its capitals reduced.
 */
#include "core/InputFormatter.h"

#include "platform/input/FlxKey.h"

std::string InputFormatter::getKeyName(int key) {
    // Counts on the digit codes being consecutive: ZERO + 7 gives '0' + 7, the character '7'.
    if (key >= FlxKey::ZERO && key <= FlxKey::NINE)
        return std::string(1, static_cast<char>('0' + key - FlxKey::ZERO));
    // The "#" tells a numpad key from the same digit in the top row.
    if (key >= FlxKey::NUMPADZERO && key <= FlxKey::NUMPADNINE)
        return "#" + std::string(1, static_cast<char>('0' + key - FlxKey::NUMPADZERO));
    switch (key) {
    case FlxKey::NONE:
        return "---";
    case FlxKey::BACKSPACE:
        return "BckSpc";
    case FlxKey::CONTROL:
        return "Ctrl";
    case FlxKey::ALT:
        return "Alt";
    case FlxKey::CAPSLOCK:
        return "Caps";
    case FlxKey::PAGEUP:
        return "PgUp";
    case FlxKey::PAGEDOWN:
        return "PgDown";
    case FlxKey::NUMPADMULTIPLY:
        return "#*";
    case FlxKey::NUMPADPLUS:
        return "#+";
    case FlxKey::NUMPADMINUS:
        return "#-";
    case FlxKey::NUMPADPERIOD:
        return "#.";
    case FlxKey::SEMICOLON:
        return ";";
    case FlxKey::COMMA:
        return ",";
    case FlxKey::PERIOD:
        return ".";
    case FlxKey::GRAVEACCENT:
        return "`";
    case FlxKey::LBRACKET:
        return "[";
    case FlxKey::RBRACKET:
        return "]";
    case FlxKey::QUOTE:
        return "'";
    case FlxKey::PRINTSCREEN:
        return "PrtScrn";
    default:
        break;
    }
    std::string name = FlxKey::toString(key);
    if (name.empty()) return "---";
    // Starts at 1 to keep the leading capital, so a name "ENTER" would come out as "Enter".
    // Characters outside A to Z stay as they are.
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

#include "platform/reflect/Builder.h"

void reflectInputFormatter() {
    REFLECT_CLASS(InputFormatter, "InputFormatter").staticMethod("getKeyName", &InputFormatter::getKeyName);
}
