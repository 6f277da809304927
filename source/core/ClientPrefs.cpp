#include "core/ClientPrefs.h"

#include "platform/input/FlxKey.h"

bool ClientPrefs::downScroll = false;
bool ClientPrefs::middleScroll = false;
bool ClientPrefs::showFPS = true;
bool ClientPrefs::flashing = true;
bool ClientPrefs::globalAntialiasing = true;
bool ClientPrefs::noteSplashes = true;
bool ClientPrefs::lowQuality = false;
int ClientPrefs::framerate = 60;
bool ClientPrefs::cursing = true;
bool ClientPrefs::violence = true;
bool ClientPrefs::camZooms = true;
bool ClientPrefs::hideHud = false;
int ClientPrefs::noteOffset = 0;
std::vector<std::vector<int>> ClientPrefs::arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
bool ClientPrefs::imagesPersist = false;
bool ClientPrefs::ghostTapping = true;
bool ClientPrefs::hideTime = false;

// Shown as they are: the menu directions' labels keep their trailing blank.
std::vector<ClientPrefs::KeyBind> ClientPrefs::keyBinds = {
    {Control::NOTE_LEFT, "Left"},   {Control::NOTE_DOWN, "Down"},  {Control::NOTE_UP, "Up"},
    {Control::NOTE_RIGHT, "Right"}, {Control::UI_LEFT, "Left "},   {Control::UI_DOWN, "Down "},
    {Control::UI_UP, "Up "},        {Control::UI_RIGHT, "Right "}, {Control::RESET, "Reset"},
    {Control::ACCEPT, "Accept"},    {Control::BACK, "Back"},       {Control::PAUSE, "Pause"},
};
std::vector<int> ClientPrefs::defaultKeys = {
    FlxKey::A,     FlxKey::LEFT,  FlxKey::S,         FlxKey::DOWN,   FlxKey::W,     FlxKey::UP,
    FlxKey::D,     FlxKey::RIGHT, FlxKey::A,         FlxKey::LEFT,   FlxKey::S,     FlxKey::DOWN,
    FlxKey::W,     FlxKey::UP,    FlxKey::D,         FlxKey::RIGHT,  FlxKey::R,     FlxKey::NONE,
    FlxKey::SPACE, FlxKey::ENTER, FlxKey::BACKSPACE, FlxKey::ESCAPE, FlxKey::ENTER, FlxKey::ESCAPE,
};
std::vector<int> ClientPrefs::lastControls = ClientPrefs::defaultKeys;
