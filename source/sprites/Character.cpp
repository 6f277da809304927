/*
 * Turns a character file into a sprite with named animations, then decides on each update which
 * pose follows the current one. The constructor finds a readable file, applyFile() loads the sheet
 * and registers the animations, and the first dance() sets the starting pose. Afterwards poses go
 * through playAnim(), which also sets the drawing offset and clears specialAnim. The timers in
 * update() bring singing and timed poses back to dance(). Boyfriend puts its own hold, miss and
 * death rules in front of that shared update.
 */
#include "sprites/Character.h"

#include <filesystem>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "platform/assets/AssetId.h"
#include "platform/assets/Assets.h"
#include "platform/reflect/Builder.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/Numbers.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

// Shared by all characters and read during construction, so a change affects only characters built
// afterwards.
std::string Character::DEFAULT_CHARACTER = "bf";

namespace {

// characters/<name>.json under root when that file exists. Names come from charts and scripts, so one that
// would leave the folder counts as missing.
std::string existingCharacterFile(std::string_view root, const std::string& name) {
    SafePath p(root, "characters/" + name, ".json");
    // A directory that happens to be called <name>.json counts as missing too, since it could not
    // be read as text.
    if (!p || !FileSystem::exists(p.path()) || FileSystem::isDirectory(p.path())) return "";
    return p.path();
}

// The parsed file when it reads as a JSON object; otherwise null and a trace line saying why.
Dynamic readCharacterFile(const std::string& path) {
    try {
        Dynamic json = Json::parse(File::getContent(path), path);
        if (json.isRecord()) return json;
        trace(path, ": not a JSON object");
    } catch (const FileError& e) {
        trace(path, ": ", e.what());
    } catch (const JsonError& e) {
        trace(path, ": ", e.what());
    }
    return Dynamic();
}

// Readers for one key: absent (or null) gives the fallback quietly, a value of the wrong kind gives it with
// a trace line.
double numberOf(const Dynamic& v, double fallback, const std::string& what, const char* key) {
    if (v.isNumber()) return v.asFloat();
    if (!v.isNull()) trace(what, ": \"", key, "\" is not a number");
    return fallback;
}

bool flagOf(const Dynamic& v, const std::string& what, const char* key) {
    if (v.isBool()) return v.asBool();
    if (!v.isNull()) trace(what, ": \"", key, "\" is not true or false");
    return false;
}

// Numbers are accepted as text, so a name written without quotes still works. Any other kind gives
// an empty string, which the callers treat as a missing value.
std::string textOf(const Dynamic& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return stdString(v);
    return "";
}

// Gameplay reads two numbers from a placement list: keep [0, 0] without a list, pad a short one.
void readPair(const Dynamic& v, std::vector<double>& out, const std::string& what, const char* key) {
    if (!v.isArray()) {
        trace(what, ": no \"", key, "\" list; using [0, 0]");
        return;
    }
    // An entry of the wrong kind becomes 0 instead of being dropped, so later entries keep their
    // place: ["a", 5] gives [0, 5]. A short list such as [7] is padded to [7, 0], and extra
    // numbers are kept.
    std::vector<double> read;
    for (size_t i = 0; i < v.size(); ++i)
        read.push_back(numberOf(v.at(i), 0, what, key));
    if (read.size() < 2) {
        trace(what, ": \"", key, "\" has fewer than two numbers");
        read.resize(2, 0);
    }
    out = std::move(read);
}

// Only converts; it does not reject. An entry without "anim" or "name" comes back with that text
// empty, and applyFile() skips it.
CharacterAnimation readAnimation(const Dynamic& e, const std::string& what) {
    CharacterAnimation a;
    a.anim = textOf(e["anim"]);
    a.name = textOf(e["name"]);
    a.fps = stdInt(numberOf(e["fps"], 0, what, "fps"));
    a.loop = flagOf(e["loop"], what, "loop");
    Dynamic indices = e["indices"];
    if (indices.isArray()) {
        for (size_t i = 0; i < indices.size(); ++i) {
            Dynamic n = indices.at(i);
            if (n.isNumber())
                a.indices.push_back(stdInt(n.asFloat()));
            else
                trace(what, ": animation ", a.anim, " skips an index that is not a number");
        }
    }
    Dynamic offsets = e["offsets"];
    if (offsets.isArray())
        for (size_t i = 0; i < offsets.size(); ++i)
            a.offsets.push_back(numberOf(offsets.at(i), 0, what, "offsets"));
    return a;
}

// Whether images/<key>.png is found as spelled: under mods/, in the libraries, or on disk behind the
// preload id.
bool sheetAsSpelled(const std::string& key) {
    // The disk is asked through std::filesystem because the FileSystem lookup ignores case and
    // could accept a spelling that the asset lookups then miss.
    SafePath mod("mods/images", key, ".png");
    if (mod && std::filesystem::is_regular_file(mod.path())) return true;
    std::string id = Paths::getPath("images/" + key + ".png", "IMAGE");
    return Assets::exists(id, "IMAGE") || std::filesystem::is_regular_file(assetIdToPath(id));
}

// The sheet key as the files on disk spell it. Character files made on a system that ignores case may
// name their sheet in another case: the sheet is then found the way character files are, by the
// case-insensitive file lookup (which traces what it found), in the order the asset lookups use.
std::string sheetKeyOnDisk(const std::string& key) {
    if (sheetAsSpelled(key)) return key;
    std::vector<std::string> roots{"mods/images"};
    auto libraryRoot = [&](const std::string& name, const char* fallback) {
        auto lib = Assets::getLibrary(name);
        // A library that is not loaded takes the fallback root. An empty fallback drops it from
        // the search, so only "default" is searched even when it is not loaded.
        std::string root = lib ? lib->rootPath : std::string(fallback);
        if (!root.empty()) roots.push_back(root + "/images");
    };
    // A current level of "shared" is left out here because the next line adds that library anyway.
    if (Paths::currentLevel && *Paths::currentLevel != "shared") libraryRoot(*Paths::currentLevel, "");
    libraryRoot("shared", "");
    libraryRoot("default", "assets");
    for (const auto& root : roots) {
        SafePath p(root, key, ".png");
        if (!p) continue;
        std::string found = FileSystem::resolve(p.path());
        // An unchanged path offers no new spelling, so the search moves on to the next root.
        if (found == p.path() || !std::filesystem::is_regular_file(found)) continue;
        std::string prefix = root + "/";
        // The root must come back exactly as it was given, or cutting off its length would not
        // leave a sheet key.
        if (!StringTools::startsWith(found, prefix)) continue;
        // Removes the root and the four characters of ".png": "mods/images/characters/BF.png"
        // under "mods/images" gives "characters/BF".
        return found.substr(prefix.size(), found.size() - prefix.size() - 4);
    }
    return key;
}

} // namespace

Character::Character(double x, double y, const std::string& character, bool player) : FlxSprite(x, y) {
    curCharacter = character;
    isPlayer = player;
    antialiasing = ClientPrefs::globalAntialiasing;

    std::string path = existingCharacterFile("mods", character);
    if (path.empty()) path = existingCharacterFile("assets", character);
    // The default name passes the same path check as a requested one, since scripts can change it.
    // If it is refused, fallback stays empty and the character may be built without a file.
    SafePath fallbackPath("assets", "characters/" + DEFAULT_CHARACTER, ".json");
    std::string fallback = fallbackPath ? fallbackPath.path() : std::string();
    if (path.empty()) {
        trace("no character file for ", character, "; using ", fallback.empty() ? "none" : fallback);
        path = fallback;
    }
    Dynamic json = path.empty() ? Dynamic() : readCharacterFile(path);
    // Covers a file that exists but cannot be used. When the failed file was already the fallback,
    // comparing the paths avoids reading it and tracing the same error twice.
    if (json.isNull() && !fallback.empty() && path != fallback) {
        trace("using ", fallback, " for ", character);
        path = fallback;
        json = readCharacterFile(path);
    }
    if (json.isRecord())
        applyFile(json, path);
    else
        trace("character ", character, " is built without a character file");

    // The order matters from here on. The file's flip is saved before the player mirror changes
    // it, and danceIdle must be worked out from the registered animations before dance() chooses
    // between the two idle styles.
    originalFlipX = flipX;
    recalculateDanceIdle();
    dance();
    // Toggled rather than set, so a file with "flip_x" true ends up unflipped on the player's
    // side.
    if (isPlayer) flipX = !flipX;
}

// The sheet is loaded first because the scale is computed from its width and the animations are
// looked up among its frames. Most bad values are traced and replaced, so one wrong key does not
// discard the rest of the file.
void Character::applyFile(const Dynamic& json, const std::string& what) {
    Dynamic image = json["image"];
    std::string key = textOf(image);
    if (key.empty()) trace(what, ": no \"image\"; the character has no sheet");
    if (key.find('\\') != std::string::npos) {
        // Files made on Windows.
        std::string slashed = StringTools::replace(key, "\\", "/");
        trace(what, ": the image key ", key, " is read as ", slashed);
        key = std::move(slashed);
    }
    // Checked after the slashes are converted, so the check sees the same key that is used for
    // loading. A refused key is handled like a missing image.
    if (!key.empty() && !SafePath::safeName(key)) {
        trace(what, ": the image key ", key, " is refused");
        key.clear();
    }
    if (!key.empty()) key = sheetKeyOnDisk(key);
    if (!key.empty()) {
        // A packed description, in the libraries or under mods/, marks a packer sheet.
        bool packer = Assets::exists(Paths::getPath("images/" + key + ".txt", "TEXT"), "TEXT") ||
                      FileSystem::exists(Paths::modsTxt(key));
        setFrames(packer ? Paths::getPackerAtlas(key) : Paths::getSparrowAtlas(key));
    }
    // Stores the key after slash and case correction, which can differ from the text in the file.
    imageFile = key;

    Dynamic scale = json["scale"];
    // Only a numeric 1 skips this block and leaves jsonScale at its default. Otherwise the target
    // width is cut to a whole number: a width of 101 at scale 1.5 gives 151.
    if (scale.isNull() || !scale.isNumber() || scale.asFloat() != 1) {
        jsonScale = numberOf(scale, 0, what, "scale");
        setGraphicSize(stdInt(width * jsonScale), 0);
        // Must follow the resize, so that the hitbox takes the new size.
        updateHitbox();
    }

    readPair(json["position"], positionArray, what, "position");
    readPair(json["camera_position"], cameraPosition, what, "camera_position");
    Dynamic icon = json["healthicon"];
    if ((icon.isString() || icon.isNumber()) && !textOf(icon).empty())
        healthIcon = textOf(icon);
    else
        trace(what, ": no \"healthicon\"; using ", healthIcon);
    singDuration = numberOf(json["sing_duration"], 0, what, "sing_duration");

    flipX = flagOf(json["flip_x"], what, "flip_x");
    if (flagOf(json["no_antialiasing"], what, "no_antialiasing")) noAntialiasing = true;

    Dynamic colors = json["healthbar_colors"];
    // The list is taken whole or not at all: [49, "x", 209] keeps the default colours, because the
    // two numbers read do not match the three entries. A missing list, or one with fewer than
    // three entries, keeps them without a trace.
    if (colors.isArray() && colors.size() > 2) {
        std::vector<int> read;
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors.at(i).isNumber()) read.push_back(stdInt(colors.at(i).asFloat()));
        if (read.size() == colors.size())
            healthColorArray = std::move(read);
        else
            trace(what, ": \"healthbar_colors\" holds something that is not a number");
    }

    // Set again because the constructor applied the preference before the file's "no_antialiasing"
    // was known. The file can turn smoothing off but cannot turn it on against the preference.
    antialiasing = !noAntialiasing && ClientPrefs::globalAntialiasing;

    Dynamic anims = json["animations"];
    if (!anims.isNull() && !anims.isArray()) trace(what, ": \"animations\" is not a list");
    // The built-in idle below is for a missing or empty list. A list whose entries are all skipped
    // does not get it.
    if (anims.isArray() && anims.size() > 0) {
        for (size_t i = 0; i < anims.size(); ++i) {
            Dynamic entry = anims.at(i);
            if (!entry.isRecord()) {
                trace(what, ": animation entry ", static_cast<int>(i), " is not an object");
                continue;
            }
            CharacterAnimation a = readAnimation(entry, what);
            if (a.anim.empty()) {
                trace(what, ": animation entry ", static_cast<int>(i), " has no \"anim\"");
                continue;
            }
            // An empty frame prefix would match every frame of the sheet.
            if (a.name.empty()) {
                trace(what, ": animation ", a.anim, " has no \"name\"");
                continue;
            }
            // With indices, the animation plays just those frames of the prefix, in the order
            // listed. Without them it takes all frames that match the prefix.
            if (!a.indices.empty())
                animation.addByIndices(a.anim, a.name, a.indices, "", a.fps, a.loop);
            else
                animation.addByPrefix(a.anim, a.name, a.fps, a.loop);
            // An incomplete offset pair is ignored, and playAnim() then uses 0, 0 for that
            // animation.
            if (a.offsets.size() >= 2) addOffset(a.anim, a.offsets[0], a.offsets[1]);
            // Moved last, since the calls above still read from the entry. Skipped entries never
            // reach animationsArray.
            animationsArray.push_back(std::move(a));
        }
    } else {
        quickAnimAdd("idle", "BF idle dance");
    }
}

// The way to change pose with its offset. It clears specialAnim each time, so a caller that wants
// a protected pose has to set the flag after this call, not before.
void Character::playAnim(const std::string& animName, bool force, bool reversed, int frame) {
    specialAnim = false;
    animation.play(animName, force, reversed, frame);
    auto it = animOffsets.find(animName);
    if (it != animOffsets.end() && it->second.size() >= 2)
        offset.set(it->second[0], it->second[1]);
    else
        offset.set(0, 0);
    // Applies to any character whose name starts with "gf". After "singLEFT" danced is true, so
    // the next alternating dance() flips it to false and plays "danceLeft".
    if (StringTools::startsWith(curCharacter, "gf")) {
        // Her next dance continues on the side of her last singing pose.
        if (animName == "singLEFT")
            danced = true;
        else if (animName == "singRIGHT")
            danced = false;
        if (animName == "singUP" || animName == "singDOWN") danced = !danced;
    }
}

// With both dance sides present, each call flips danced and plays the matching side; otherwise a
// single idle is played. A suffix of "-alt" selects "danceRight-alt" or "idle-alt". If the
// suffixed idle does not exist, the current pose stays.
void Character::dance() {
    if (debugMode || specialAnim) return;
    if (danceIdle) {
        danced = !danced;
        playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
    } else if (animation.exists("idle" + idleSuffix)) {
        playAnim("idle" + idleSuffix);
    }
}

// The result is stored, not checked on each dance, so this has to run again after idleSuffix
// changes or dance animations are added. Both sides must exist; with one alone, dance() uses the
// single idle.
void Character::recalculateDanceIdle() {
    danceIdle = animation.exists("danceLeft" + idleSuffix) && animation.exists("danceRight" + idleSuffix);
}

void Character::addOffset(const std::string& animName, double x, double y) {
    animOffsets[animName] = {x, y};
}

void Character::quickAnimAdd(const std::string& animName, const std::string& prefix) {
    animation.addByPrefix(animName, prefix, 24, false);
}

// Timed and special poses are settled first, then the opponent's hold, then the loop follow-up.
// Each step may change the animation, so the later ones look at the current animation again.
void Character::update(double elapsed) {
    if (!debugMode && animation.curAnim) {
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                std::string current = animation.name();
                // Ends only the pose that the timer was meant for. If another animation has taken
                // over in the meantime, it is left alone and just the timer is reset.
                if ((specialAnim && current == "hey") || current == "cheer") {
                    // Cleared before the call, because dance() returns at once while specialAnim
                    // is set.
                    specialAnim = false;
                    dance();
                }
                heyTimer = 0;
            }
        } else if (specialAnim && animation.finished()) {
            specialAnim = false;
            dance();
        }

        // The player's side is held by gameplay against the same threshold.
        if (!isPlayer) {
            if (StringTools::startsWith(animation.name(), "sing")) holdTimer += elapsed;
            // The threshold is in seconds. With stepCrochet at 150 and singDuration at 4 it is 150
            // * 0.001 * 4 = 0.6, so the opponent dances again after 0.6 seconds of singing poses.
            if (holdTimer >= Conductor::stepCrochet * 0.001 * singDuration) {
                dance();
                holdTimer = 0;
            }
        }

        if (animation.curAnim && animation.curAnim->finished) {
            // A finished "singLEFT" continues with "singLEFT-loop" if the character has one;
            // otherwise it rests on its last frame.
            std::string loopName = animation.curAnim->name + "-loop";
            if (animation.exists(loopName)) playAnim(loopName);
        }
    }
    // Outside the guard, so the sprite itself still updates in the editor's mode and when no
    // animation is playing.
    FlxSprite::update(elapsed);
}

Boyfriend::Boyfriend(double x, double y, const std::string& character) : Character(x, y, character, true) {}

// Counts holdTimer here because the base update leaves the player's side out. Unlike the
// opponent's, the count returns to 0 as soon as the pose is not a singing one. A name such as
// "singLEFTmiss" still counts, since only its start is compared.
void Boyfriend::update(double elapsed) {
    if (!debugMode && animation.curAnim) {
        if (StringTools::startsWith(animation.name(), "sing"))
            holdTimer += elapsed;
        else
            holdTimer = 0;
        // A finished miss goes to the idle, forced to start at frame 10 instead of at its
        // beginning.
        if (StringTools::endsWith(animation.name(), "miss") && animation.finished())
            playAnim("idle", true, false, 10);
        // Both conditions are needed: a finished "firstDeath" stays on its last frame until
        // startedDeath is set from outside this class.
        if (animation.name() == "firstDeath" && animation.finished() && startedDeath) playAnim("deathLoop");
    }
    // Runs last, so the shared rules see the pose chosen above.
    Character::update(elapsed);
}

// The strings are the names that by-name access uses, so renaming a C++ member must leave its
// string unchanged.
void reflectCharacter() {
    REFLECT_STRUCT(CharacterAnimation, "CharacterAnimation")
        .field("anim", &CharacterAnimation::anim)
        .field("name", &CharacterAnimation::name)
        .field("fps", &CharacterAnimation::fps)
        .field("loop", &CharacterAnimation::loop)
        .field("indices", &CharacterAnimation::indices)
        .field("offsets", &CharacterAnimation::offsets);

    REFLECT_CLASS(Character, "Character", FlxSprite)
        .staticField("DEFAULT_CHARACTER", &Character::DEFAULT_CHARACTER)
        .field("animOffsets", &Character::animOffsets)
        .field("debugMode", &Character::debugMode)
        .field("isPlayer", &Character::isPlayer)
        .field("curCharacter", &Character::curCharacter)
        .field("colorTween", &Character::colorTween, NullWrite::StoreNull)
        .field("holdTimer", &Character::holdTimer)
        .field("heyTimer", &Character::heyTimer)
        .field("specialAnim", &Character::specialAnim)
        .field("animationNotes", &Character::animationNotes)
        .field("stunned", &Character::stunned)
        .field("singDuration", &Character::singDuration)
        .field("idleSuffix", &Character::idleSuffix)
        .field("danceIdle", &Character::danceIdle)
        .field("healthIcon", &Character::healthIcon)
        .field("animationsArray", &Character::animationsArray)
        .field("positionArray", &Character::positionArray)
        .field("cameraPosition", &Character::cameraPosition)
        .field("imageFile", &Character::imageFile)
        .field("jsonScale", &Character::jsonScale)
        .field("noAntialiasing", &Character::noAntialiasing)
        .field("originalFlipX", &Character::originalFlipX)
        .field("healthColorArray", &Character::healthColorArray)
        .field("danced", &Character::danced)
        .method("dance", &Character::dance)
        .method("playAnim", &Character::playAnim)
        .method("addOffset", &Character::addOffset)
        .method("quickAnimAdd", &Character::quickAnimAdd)
        .method("recalculateDanceIdle", &Character::recalculateDanceIdle)
        .method("update", &Character::update);

    REFLECT_CLASS(Boyfriend, "Boyfriend", Character).field("startedDeath", &Boyfriend::startedDeath);
}
