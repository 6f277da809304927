/*
 * Translates SDL's key symbols and scancodes into FlxKey codes. The symbol, which follows the
 * user's keyboard layout, is tried first; the scancode, which names a physical position, is the
 * fallback when the symbol has no match. Neither step keeps any state, and a key unknown to both
 * comes out as NONE.
 */
#include <SDL_keyboard.h>

#include "platform/app/sdl/SdlBackend.h"
#include "platform/input/FlxKey.h"

namespace {

// SDL's symbols for letter keys are the lowercase characters, whether or not SHIFT is held. The
// range checks rely on both sides numbering their keys in a row: 'c' gives A + 2, and '0' comes
// first among the digits.
int fromSym(int sym) {
    if (sym >= 'a' && sym <= 'z') return FlxKey::A + (sym - 'a');
    if (sym >= '0' && sym <= '9') return FlxKey::ZERO + (sym - '0');
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return FlxKey::F1 + (sym - SDLK_F1);
    switch (sym) {
    case SDLK_BACKSPACE:
        return FlxKey::BACKSPACE;
    case SDLK_TAB:
        return FlxKey::TAB;
    // The three enter symbols share one code, so the game cannot tell the keypad's ENTER from the
    // main one.
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return FlxKey::ENTER;
    // Left and right modifiers merge here; KeyboardManager still tells them apart by scancode when
    // one is released.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return FlxKey::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return FlxKey::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return FlxKey::ALT;
    case SDLK_CAPSLOCK:
        return FlxKey::CAPSLOCK;
    case SDLK_ESCAPE:
        return FlxKey::ESCAPE;
    case SDLK_SPACE:
        return FlxKey::SPACE;
    case SDLK_PAGEUP:
        return FlxKey::PAGEUP;
    case SDLK_PAGEDOWN:
        return FlxKey::PAGEDOWN;
    case SDLK_END:
        return FlxKey::END;
    case SDLK_HOME:
        return FlxKey::HOME;
    case SDLK_LEFT:
        return FlxKey::LEFT;
    case SDLK_UP:
        return FlxKey::UP;
    case SDLK_RIGHT:
        return FlxKey::RIGHT;
    case SDLK_DOWN:
        return FlxKey::DOWN;
    case SDLK_INSERT:
        return FlxKey::INSERT;
    case SDLK_DELETE:
        return FlxKey::DELETE;
    // Keypad digits keep codes of their own, apart from the digit row.
    case SDLK_KP_0:
        return FlxKey::NUMPADZERO;
    case SDLK_KP_1:
        return FlxKey::NUMPADONE;
    case SDLK_KP_2:
        return FlxKey::NUMPADTWO;
    case SDLK_KP_3:
        return FlxKey::NUMPADTHREE;
    case SDLK_KP_4:
        return FlxKey::NUMPADFOUR;
    case SDLK_KP_5:
        return FlxKey::NUMPADFIVE;
    case SDLK_KP_6:
        return FlxKey::NUMPADSIX;
    case SDLK_KP_7:
        return FlxKey::NUMPADSEVEN;
    case SDLK_KP_8:
        return FlxKey::NUMPADEIGHT;
    case SDLK_KP_9:
        return FlxKey::NUMPADNINE;
    case SDLK_KP_MULTIPLY:
        return FlxKey::NUMPADMULTIPLY;
    case SDLK_KP_PLUS:
        return FlxKey::NUMPADPLUS;
    case SDLK_KP_MINUS:
        return FlxKey::NUMPADMINUS;
    case SDLK_KP_PERIOD:
        return FlxKey::NUMPADPERIOD;
    case SDLK_SEMICOLON:
        return FlxKey::SEMICOLON;
    // Layouts differ in whether this key's symbol is '=' or '+'; both lead to the same code.
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return FlxKey::PLUS;
    case SDLK_COMMA:
        return FlxKey::COMMA;
    case SDLK_MINUS:
        return FlxKey::MINUS;
    case SDLK_PERIOD:
        return FlxKey::PERIOD;
    case SDLK_SLASH:
        return FlxKey::SLASH;
    case SDLK_BACKQUOTE:
        return FlxKey::GRAVEACCENT;
    case SDLK_LEFTBRACKET:
        return FlxKey::LBRACKET;
    case SDLK_BACKSLASH:
        return FlxKey::BACKSLASH;
    case SDLK_RIGHTBRACKET:
        return FlxKey::RBRACKET;
    case SDLK_QUOTE:
        return FlxKey::QUOTE;
    case SDLK_PRINTSCREEN:
        return FlxKey::PRINTSCREEN;
    // NONE here is not final: it sends sdlKeyToFlx() on to the scancode.
    default:
        return FlxKey::NONE;
    }
}

// The key at that position on a US layout, for symbols a non-Latin layout gives.
int fromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return FlxKey::A + (scancode - SDL_SCANCODE_A);
    // Scancodes run from 1 to 9 with 0 after them, unlike the characters, so the range starts at
    // ONE and 0 has its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return FlxKey::ONE + (scancode - SDL_SCANCODE_1);
    // Only keys whose symbol depends on the layout need a position here; arrows, function keys and
    // the like are already settled by their symbols.
    switch (scancode) {
    case SDL_SCANCODE_0:
        return FlxKey::ZERO;
    case SDL_SCANCODE_SEMICOLON:
        return FlxKey::SEMICOLON;
    case SDL_SCANCODE_EQUALS:
        return FlxKey::PLUS;
    case SDL_SCANCODE_COMMA:
        return FlxKey::COMMA;
    case SDL_SCANCODE_MINUS:
        return FlxKey::MINUS;
    case SDL_SCANCODE_PERIOD:
        return FlxKey::PERIOD;
    case SDL_SCANCODE_SLASH:
        return FlxKey::SLASH;
    case SDL_SCANCODE_GRAVE:
        return FlxKey::GRAVEACCENT;
    case SDL_SCANCODE_LEFTBRACKET:
        return FlxKey::LBRACKET;
    case SDL_SCANCODE_BACKSLASH:
        return FlxKey::BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET:
        return FlxKey::RBRACKET;
    case SDL_SCANCODE_APOSTROPHE:
        return FlxKey::QUOTE;
    default:
        return FlxKey::NONE;
    }
}

} // namespace

// On a French AZERTY layout the key at the US Q position gives 'a' and so A, as its label says.
// The unshifted key at the US 1 position gives '&', which fromSym() does not know, so its scancode
// makes it ONE. A Cyrillic letter takes the same path and becomes the Latin letter at that
// position.
int sdlKeyToFlx(int sym, int scancode) {
    int code = fromSym(sym);
    return code != FlxKey::NONE ? code : fromScancode(scancode);
}
