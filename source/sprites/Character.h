#pragma once
// A singer or dancer on the stage, built from its character file characters/<name>.json (the mods/ copy
// first, then assets/, then the default character's file). It plays animations with per-animation offsets,
// dances on the beat, returns an opponent to dancing after a held singing pose, and chains an animation
// into its "-loop" follow-up.
//
// A file that is missing, unreadable or not a JSON object never stops the game: the default character's
// file is tried, and failing that the character is built empty (no frames, no animations), with a trace.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/FlxSprite.h"
#include "platform/util/Dynamic.h"

class FlxTween;

// One entry of a character file's "animations", as read; the character editor writes these back.
struct CharacterAnimation {
    std::string anim; // the game's name ("idle", "singLEFT" ...)
    std::string name; // the frame-name prefix in the sheet
    int fps = 0;
    bool loop = false;
    std::vector<int> indices;
    std::vector<double> offsets;
};

class Character : public FlxSprite {
public:
    // The file used when none exists for the requested name; scripts may change it.
    static std::string DEFAULT_CHARACTER;

    explicit Character(double x = 0, double y = 0, const std::string& character = "bf",
                       bool isPlayer = false);
    const char* className() const override { return "Character"; }

    std::map<std::string, std::vector<double>> animOffsets;
    // The editor's mode: no dancing, no timers, no loop follow-ups.
    bool debugMode = false;
    bool isPlayer = false;
    std::string curCharacter = DEFAULT_CHARACTER;
    std::shared_ptr<FlxTween> colorTween;
    // Seconds in the current singing pose.
    double holdTimer = 0;
    // Seconds left of a timed "hey"/"cheer" pose.
    double heyTimer = 0;
    // Set by callers right after playAnim for a pose that dance() must not cut short.
    bool specialAnim = false;
    std::vector<Dynamic> animationNotes;
    bool stunned = false;
    // Steps a singing pose is held.
    double singDuration = 4;
    std::string idleSuffix;
    bool danceIdle = false;
    std::string healthIcon = "face";
    std::vector<CharacterAnimation> animationsArray;
    std::vector<double> positionArray{0, 0};
    std::vector<double> cameraPosition{0, 0};
    std::string imageFile;
    double jsonScale = 1;
    bool noAntialiasing = false;
    // The file's "flip_x", before the player side's mirror.
    bool originalFlipX = false;
    std::vector<int> healthColorArray{255, 0, 0};
    // Which side the alternating dance showed last (true: "danceRight").
    bool danced = false;

    void playAnim(const std::string& animName, bool force = false, bool reversed = false, int frame = 0);
    void dance();
    void recalculateDanceIdle();
    void addOffset(const std::string& animName, double x = 0, double y = 0);
    void quickAnimAdd(const std::string& animName, const std::string& prefix);

    void update(double elapsed) override;

private:
    // Applies a parsed character file; `what` names it in trace lines.
    void applyFile(const Dynamic& json, const std::string& what);
};

// The player's character: always on the player side, with the miss and death rules.
class Boyfriend : public Character {
public:
    explicit Boyfriend(double x = 0, double y = 0, const std::string& character = "bf");
    const char* className() const override { return "Boyfriend"; }

    // The death animation has started and may chain into its loop.
    bool startedDeath = false;

    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectCharacter();
