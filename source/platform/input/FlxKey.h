/*
 * Holds every key in one macro list and expands it wherever a per-key table is needed. Here each
 * row becomes a constant of FlxKey; in FlxKey.cpp the same rows fill the code-to-name map and the
 * table of physical codes, and the name-to-code map is inverted from the first of these. A key
 * added as one row therefore appears in all of them with the same spelling. Backend events enter
 * through a function pointer that turns a symbol and scancode into one of these codes, so the rest
 * of the program can work with plain ints.
 */
#pragma once
// Key codes in the numbering that saves, default bindings and labels use, with their names.
#include <map>
#include <string>
#include <string_view>

// Every named key with its code; NONE and ANY are not physical keys.
#define FLX_PHYSICAL_KEYS(ENTRY)                                                                             \
    ENTRY(BACKSPACE, 8)                                                                                      \
    ENTRY(TAB, 9)                                                                                            \
    ENTRY(ENTER, 13)                                                                                         \
    ENTRY(SHIFT, 16)                                                                                         \
    ENTRY(CONTROL, 17)                                                                                       \
    ENTRY(ALT, 18)                                                                                           \
    ENTRY(CAPSLOCK, 20)                                                                                      \
    ENTRY(ESCAPE, 27)                                                                                        \
    ENTRY(SPACE, 32)                                                                                         \
    ENTRY(PAGEUP, 33)                                                                                        \
    ENTRY(PAGEDOWN, 34)                                                                                      \
    ENTRY(END, 35)                                                                                           \
    ENTRY(HOME, 36)                                                                                          \
    ENTRY(LEFT, 37)                                                                                          \
    ENTRY(UP, 38)                                                                                            \
    ENTRY(RIGHT, 39)                                                                                         \
    ENTRY(DOWN, 40)                                                                                          \
    ENTRY(INSERT, 45)                                                                                        \
    ENTRY(DELETE, 46)                                                                                        \
    ENTRY(ZERO, 48)                                                                                          \
    ENTRY(ONE, 49)                                                                                           \
    ENTRY(TWO, 50)                                                                                           \
    ENTRY(THREE, 51)                                                                                         \
    ENTRY(FOUR, 52)                                                                                          \
    ENTRY(FIVE, 53)                                                                                          \
    ENTRY(SIX, 54)                                                                                           \
    ENTRY(SEVEN, 55)                                                                                         \
    ENTRY(EIGHT, 56)                                                                                         \
    ENTRY(NINE, 57)                                                                                          \
    ENTRY(A, 65)                                                                                             \
    ENTRY(B, 66)                                                                                             \
    ENTRY(C, 67)                                                                                             \
    ENTRY(D, 68)                                                                                             \
    ENTRY(E, 69)                                                                                             \
    ENTRY(F, 70)                                                                                             \
    ENTRY(G, 71)                                                                                             \
    ENTRY(H, 72)                                                                                             \
    ENTRY(I, 73)                                                                                             \
    ENTRY(J, 74)                                                                                             \
    ENTRY(K, 75)                                                                                             \
    ENTRY(L, 76)                                                                                             \
    ENTRY(M, 77)                                                                                             \
    ENTRY(N, 78)                                                                                             \
    ENTRY(O, 79)                                                                                             \
    ENTRY(P, 80)                                                                                             \
    ENTRY(Q, 81)                                                                                             \
    ENTRY(R, 82)                                                                                             \
    ENTRY(S, 83)                                                                                             \
    ENTRY(T, 84)                                                                                             \
    ENTRY(U, 85)                                                                                             \
    ENTRY(V, 86)                                                                                             \
    ENTRY(W, 87)                                                                                             \
    ENTRY(X, 88)                                                                                             \
    ENTRY(Y, 89)                                                                                             \
    ENTRY(Z, 90)                                                                                             \
    ENTRY(NUMPADZERO, 96)                                                                                    \
    ENTRY(NUMPADONE, 97)                                                                                     \
    ENTRY(NUMPADTWO, 98)                                                                                     \
    ENTRY(NUMPADTHREE, 99)                                                                                   \
    ENTRY(NUMPADFOUR, 100)                                                                                   \
    ENTRY(NUMPADFIVE, 101)                                                                                   \
    ENTRY(NUMPADSIX, 102)                                                                                    \
    ENTRY(NUMPADSEVEN, 103)                                                                                  \
    ENTRY(NUMPADEIGHT, 104)                                                                                  \
    ENTRY(NUMPADNINE, 105)                                                                                   \
    ENTRY(NUMPADMULTIPLY, 106)                                                                               \
    ENTRY(NUMPADPLUS, 107)                                                                                   \
    ENTRY(NUMPADMINUS, 109)                                                                                  \
    ENTRY(NUMPADPERIOD, 110)                                                                                 \
    ENTRY(F1, 112)                                                                                           \
    ENTRY(F2, 113)                                                                                           \
    ENTRY(F3, 114)                                                                                           \
    ENTRY(F4, 115)                                                                                           \
    ENTRY(F5, 116)                                                                                           \
    ENTRY(F6, 117)                                                                                           \
    ENTRY(F7, 118)                                                                                           \
    ENTRY(F8, 119)                                                                                           \
    ENTRY(F9, 120)                                                                                           \
    ENTRY(F10, 121)                                                                                          \
    ENTRY(F11, 122)                                                                                          \
    ENTRY(F12, 123)                                                                                          \
    ENTRY(SEMICOLON, 186)                                                                                    \
    ENTRY(PLUS, 187)                                                                                         \
    ENTRY(COMMA, 188)                                                                                        \
    ENTRY(MINUS, 189)                                                                                        \
    ENTRY(PERIOD, 190)                                                                                       \
    ENTRY(SLASH, 191)                                                                                        \
    ENTRY(GRAVEACCENT, 192)                                                                                  \
    ENTRY(LBRACKET, 219)                                                                                     \
    ENTRY(BACKSLASH, 220)                                                                                    \
    ENTRY(RBRACKET, 221)                                                                                     \
    ENTRY(QUOTE, 222)                                                                                        \
    ENTRY(PRINTSCREEN, 301)

// All members are static, so a key is a bare int and this struct only gives the codes a scope. The
// numbering has holes, for example 58 to 64, 108 and 111, so a value below CODE_LIMIT is not proof
// of a key; isPhysical tells the two apart. CODE_LIMIT is written by hand as 301 + 1, PRINTSCREEN
// being the highest code. A new row with code 302 or more needs a larger limit, because the table
// behind isPhysical is filled with an unchecked index and would be written past its end.
struct FlxKey {
    // A wildcard for queries rather than a key. It is negative so that it can't collide with a
    // code from the list, and isPhysical(-2) is false because the range test fails before the
    // table is read. It does have an entry in the name map, so fromString("any") gives -2 and
    // toString(-2) gives "ANY", which lets it pass through text like a normal binding. Code that
    // indexes a per-key table must handle this value first, since -2 would address memory in front
    // of the table.
    static constexpr int ANY = -2;
    // Doubles as the result of a failed lookup and as a value with a name of its own. fromString
    // gives -1 both for the text "NONE" and for a word that names no key, so a caller that must
    // tell an empty binding from a misspelt one has to look at the text as well. The way back
    // differs: toString(-1) gives "NONE", while a code without a key, such as 300, gives an empty
    // string. Like ANY it is below the range of per-key tables and must be tested before it is
    // used as an index.
    static constexpr int NONE = -1;
// Turns a row such as ENTRY(SPACE, 32) into a constant named SPACE with the value 32. The first
// column must therefore be a valid C++ identifier, which rules out a digit or a punctuation mark
// as a key name: the digit row is spelled ZERO to NINE. The name must also not be a macro at this
// point, as the preprocessor would replace it before the declaration is compiled; short words like
// DELETE are the ones to watch when a platform header is included earlier. The macro is undefined
// right after use so that it does not leak into files that include this header.
#define FLX_KEY_CONSTANT(name, code) static constexpr int name = code;
    // The constants can serve as case labels and array sizes, being constexpr. Letters, the digit
    // row, the numpad digits and the function keys each form an unbroken run, so offsets work
    // inside a run: F1 + 4 is 116, which is F5, and A + 25 is 90, which is Z. Keep both columns
    // unique. A repeated name fails to compile here, but a repeated code does not: in the name map
    // the later row would replace the earlier one, and the earlier name would then no longer be
    // found by fromString.
    FLX_PHYSICAL_KEYS(FLX_KEY_CONSTANT)
#undef FLX_KEY_CONSTANT

    // One past the highest physical code: per-key tables are this long.
    static constexpr int CODE_LIMIT = 302;

    // Code to upper-case name ("SPACE", "F5", "NUMPADMINUS"), ANY and NONE included. Codes without a key
    // (0, 300, 1000, ...) have no entry.
    static const std::map<int, std::string>& toStringMap();
    // Name to code, ignoring case; NONE for a name that is no key.
    static int fromString(std::string_view name);
    // The name, or an empty string for a code without one.
    static std::string toString(int code);
    // A real key with a name (not NONE, ANY or an unnamed code).
    static bool isPhysical(int code);
};

// Backend key symbol and scancode to a key code (NONE when the key has no code). Letters follow the layout
// (the symbol); keys whose symbol has no code fall back to their position (the scancode), so letter keys
// still work on non-Latin layouts. Installed by the input backend; NONE for every key without one.
extern int (*flxKeyFromBackend)(int sym, int scancode);
