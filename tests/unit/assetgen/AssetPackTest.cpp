// Consistency of the generated default asset pack (tools/assetgen) in the game folder:
// manifests match the disk, every asset the code asks for exists with its frame prefixes,
// every frame lies inside its sheet, character files match their sheets, charts load through
// the game's chart reader, and the songs' audio decodes and covers the charts.
//
// The pack is a build product: when the game folder has none yet, the tests are skipped.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../../tools/assetgen/src/required_assets.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// The tests keep using this path after InGameFolder has changed the working folder, so it has to
// be absolute; a relative one would then be looked up inside the game folder itself.
const fs::path kGame = MORRIK_GAME_DIR;
// "default" is the odd one: its files lie directly under assets, while the other four have a
// subfolder of their own name. idOf repeats those four names, so a new library has to be added in
// both places.
const char* const kLibraries[] = {"songs", "shared", "tutorial", "week1", "default"};

// Tests for existence only. A partly built pack that has these two entries counts as present, so
// its gaps show up as failures and not as skipped tests.
bool packPresent() {
    return fs::exists(kGame / "manifest" / "default.json") && fs::exists(kGame / "assets");
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave only the helper and the test would run on. The do/while makes it a single statement
// that takes a semicolon.
#define REQUIRE_PACK()                                                                                       \
    do {                                                                                                     \
        if (!packPresent()) {                                                                                \
            GTEST_SKIP() << "no asset pack in " << kGame << " (build asset_pack)";                           \
        }                                                                                                    \
    } while (0)

// Binary mode keeps the bytes as they are on disk, which the PNG header check depends on. A file
// that can't be opened gives an empty string: pngSize then returns false, and the JSON parser
// throws, which fails the test.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// generic_string writes forward slashes on each platform, so the result can be compared with the
// paths built from the manifests.
std::string rel(const fs::path& p, const fs::path& base) {
    return fs::relative(p, base).generic_string();
}

// Width and height from a PNG's IHDR chunk.
bool pngSize(const fs::path& p, int& w, int& h) {
    // The 24 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, then width
    // at offset 16 and height at 20. On false, w and h are left untouched.
    std::string d = readFile(p);
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0 || d.compare(12, 4, "IHDR") != 0) return false;
    // PNG stores integers with the high byte first. Each char goes through uint8_t because a
    // signed char above 0x7F would spread its sign bit over the upper bytes. Bytes 00 00 01 2C
    // give 256 + 44 = 300.
    auto be = [&](size_t o) {
        return (uint32_t(uint8_t(d[o])) << 24) | (uint32_t(uint8_t(d[o + 1])) << 16) |
               (uint32_t(uint8_t(d[o + 2])) << 8) | uint32_t(uint8_t(d[o + 3]));
    };
    w = int(be(16));
    h = int(be(20));
    return true;
}

// Works out the manifest type from the extension, in lower case, so "A.PNG" is an IMAGE too.
// Without a dot, npos + 1 wraps to 0 and the whole path is taken as the extension.
std::string expectedType(const std::string& path) {
    std::string ext = path.substr(path.find_last_of('.') + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "png" || ext == "jpg") return "IMAGE";
    // Audio is the one kind where the folder decides as well. The path is relative to its
    // library's root: "music/freakyMenu.ogg" is MUSIC, while "tutorial/Inst.ogg" has no music
    // folder and is SOUND.
    if (ext == "ogg" || ext == "wav")
        return (path.rfind("music/", 0) == 0 || path.find("/music/") != std::string::npos) ? "MUSIC"
                                                                                           : "SOUND";
    if (ext == "ttf" || ext == "otf") return "FONT";
    for (const char* t : {"txt", "json", "xml", "lua", "csv", "frag", "vert"})
        if (ext == t) return "TEXT";
    return "BINARY";
}

// One SubTexture of a sheet: x, y, w and h are the cut in the image, and the f fields place that
// cut in the larger frame it was trimmed from.
struct Frame {
    std::string name;
    int x, y, w, h;
    // A negative fw or fh means the frame was not trimmed and its full size is w by h. For a
    // trimmed one, fx and fy are zero or negative: -10 puts the cut 10 pixels in from the edge.
    int fx = 0, fy = 0, fw = -1, fh = -1;
};

// Reads the frames in file order. A file that doesn't load, or has no TextureAtlas, gives an empty
// list, so callers that need frames must check for that.
std::vector<Frame> sparrowFrames(const fs::path& xml, std::string* imagePath = nullptr) {
    pugi::xml_document doc;
    std::vector<Frame> out;
    // Returns before imagePath is written, so the caller's string keeps its old value.
    if (!doc.load_file(xml.c_str())) return out;
    auto atlas = doc.child("TextureAtlas");
    if (imagePath) *imagePath = atlas.attribute("imagePath").as_string();
    for (auto st : atlas.children("SubTexture")) {
        Frame f{st.attribute("name").as_string(), st.attribute("x").as_int(), st.attribute("y").as_int(),
                st.attribute("width").as_int(), st.attribute("height").as_int()};
        // frameWidth alone decides whether the frame counts as trimmed; if one of the other three
        // attributes is missing, it reads as 0.
        if (st.attribute("frameWidth")) {
            f.fx = st.attribute("frameX").as_int();
            f.fy = st.attribute("frameY").as_int();
            f.fw = st.attribute("frameWidth").as_int();
            f.fh = st.attribute("frameHeight").as_int();
        }
        out.push_back(f);
    }
    return out;
}

// A plain prefix match with no regard for what follows: "idle" also counts "idle loop0000", and an
// empty prefix counts every frame. Names shorter than the prefix don't match.
int framesWithPrefix(const std::vector<Frame>& frames, const std::string& prefix) {
    return int(std::count_if(frames.begin(), frames.end(),
                             [&](const Frame& f) { return f.name.compare(0, prefix.size(), prefix) == 0; }));
}

// The game folder as working folder, with the registry loaded from its manifests.
class InGameFolder {
public:
    // The old folder is saved in the initializer, before the change. The folder has to be switched
    // before Assets::init, and the resets come first so nothing from an earlier test shows
    // through.
    InGameFolder() : old_(fs::current_path()) {
        fs::current_path(kGame);
        Assets::reset();
        FileSystem::clearCache();
        Paths::currentLevel.reset();
        Assets::init();
    }
    // Runs on a failed ASSERT too, since that simply returns from the test. Later tests therefore
    // find an empty registry and their own working folder.
    ~InGameFolder() {
        Assets::reset();
        FileSystem::clearCache();
        Paths::currentLevel.reset();
        fs::current_path(old_);
    }

private:
    fs::path old_;
};

// The asset id of an assets/-relative path, as Paths builds it.
std::string idOf(const std::string& path) {
    // The slash in the prefix keeps "week1" from matching a folder such as "week10".
    // "songs/tutorial/Inst.ogg" becomes "songs:assets/songs/tutorial/Inst.ogg", and
    // "images/a.png", in no named library, becomes "assets/images/a.png".
    for (const char* lib : {"songs", "shared", "tutorial", "week1"}) {
        std::string prefix = std::string(lib) + "/";
        if (path.rfind(prefix, 0) == 0) return std::string(lib) + ":assets/" + path;
    }
    return "assets/" + path;
}

// A frame here is one sample for each channel, so the count doesn't depend on mono or stereo.
// frames stays -1 when the file can't be opened or decoding fails part way.
struct OggInfo {
    long long frames = -1;
    long rate = 0;
    int channels = 0;
};

// Decodes the whole stream and does not rely on a stored length, so a damaged file is noticed
// wherever the damage lies.
OggInfo decodeOgg(const fs::path& p) {
    OggInfo info;
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return info;
    vorbis_info* vi = ov_info(&vf, -1);
    info.rate = vi->rate;
    info.channels = vi->channels;
    long long n = 0;
    char buf[32768];
    int section = 0;
    for (;;) {
        // The arguments ask for little-endian, 16-bit, signed samples. A call may return less than
        // the buffer holds, 0 means the end and a negative value an error, hence the loop.
        long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got < 0) {
            n = -1;
            break;
        }
        if (got == 0) break;
        // got is in bytes and a sample takes 2, so 4096 bytes of stereo are 4096 / (2 * 2) = 1024
        // frames.
        n += got / (2 * vi->channels);
    }
    // Also closes the file, and is reached after a decoding error as well because the loop breaks
    // instead of returning.
    ov_clear(&vf);
    info.frames = n;
    return info;
}

} // namespace

// Compares in both directions: each listed path must be a file, and each file under assets must be
// listed. The set holds paths relative to the game folder, the same form rel gives in the second
// pass.
TEST(AssetPack, ManifestsListExactlyTheFilesOnDisk) {
    REQUIRE_PACK();
    std::set<std::string> listed;
    for (const char* lib : kLibraries) {
        SCOPED_TRACE(lib);
        auto j = nlohmann::json::parse(readFile(kGame / "manifest" / (std::string(lib) + ".json")));
        EXPECT_EQ(j["name"], lib);
        std::string root = std::string(lib) == "default" ? "assets" : std::string("assets/") + lib;
        EXPECT_EQ(j["rootPath"], root);
        std::string prev;
        for (auto& a : j["assets"]) {
            std::string path = a["path"];
            // The strict comparison also catches a path repeated within one manifest, and the
            // empty starting value an empty path.
            EXPECT_LT(prev, path) << "manifest not sorted by path";
            prev = path;
            EXPECT_TRUE(fs::is_regular_file(kGame / root / path)) << root << "/" << path;
            EXPECT_EQ(a["type"], expectedType(path)) << path;
            // The set spans all the manifests. "shared/a.png" in the default one and "a.png" in
            // the shared one both become "assets/shared/a.png", so a file claimed by two libraries
            // fails here.
            EXPECT_TRUE(listed.insert(root + "/" + path).second) << "listed twice: " << path;
        }
    }
    for (auto& e : fs::recursive_directory_iterator(kGame / "assets")) {
        if (e.is_regular_file()) {
            EXPECT_TRUE(listed.count(rel(e.path(), kGame))) << "not in a manifest: " << e.path();
        }
    }
    // The walk above covers only assets, so this folder needs a check of its own.
    EXPECT_TRUE(fs::is_directory(kGame / "mods"));
}

// Checks the registry and the disk separately: the id must be known to Assets, and the file must
// be there under the game folder.
TEST(AssetPack, EveryRequiredAssetExistsWithItsFramePrefixes) {
    REQUIRE_PACK();
    InGameFolder in;
    for (const auto& r : ag::requiredAssets()) {
        SCOPED_TRACE(r.path + " (for the " + r.user + ")");
        EXPECT_TRUE(Assets::exists(idOf(r.path))) << "the registry does not list " << idOf(r.path);
        fs::path p = kGame / "assets" / r.path;
        // Ends the test at the first missing file; the assets after it in the list are then not
        // looked at.
        ASSERT_TRUE(fs::exists(p));
        // An entry with prefixes must name the sheet's XML, not its image, because the path itself
        // is parsed for frames below.
        if (r.prefixes.empty()) continue;
        auto frames = sparrowFrames(p);
        for (const auto& prefix : r.prefixes)
            EXPECT_GT(framesWithPrefix(frames, prefix), 0) << "prefix \"" << prefix << "\"";
    }
}

TEST(AssetPack, EverySubTextureLiesInsideItsImage) {
    REQUIRE_PACK();
    int sheets = 0;
    for (auto& e : fs::recursive_directory_iterator(kGame / "assets")) {
        // Every XML file under assets is taken for a sheet. One of another kind would have no
        // frames and stop the test at the ASSERT below.
        if (e.path().extension() != ".xml") continue;
        SCOPED_TRACE(rel(e.path(), kGame));
        std::string imagePath;
        auto frames = sparrowFrames(e.path(), &imagePath);
        ASSERT_FALSE(frames.empty());
        // The image name in the XML is relative to the XML's own folder.
        fs::path png = e.path().parent_path() / imagePath;
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(png, w, h)) << png;
        std::set<std::string> names;
        for (auto& f : frames) {
            EXPECT_TRUE(names.insert(f.name).second) << "duplicate frame " << f.name;
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_GT(f.w, 0);
            EXPECT_GT(f.h, 0);
            // The far edge is exclusive: a cut at x 100 with width 50 just fits an image 150 wide.
            EXPECT_LE(f.x + f.w, w) << f.name;
            EXPECT_LE(f.y + f.h, h) << f.name;
            if (f.fw >= 0) { // trimmed frame: the cut lies inside the logical frame
                EXPECT_LE(f.fx, 0) << f.name;
                EXPECT_LE(f.fy, 0) << f.name;
                // With frameX -10, width 80 and frameWidth 100 the cut ends at 10 + 80 = 90 and
                // fits; with frameX -30 it would end at 110 and fail.
                EXPECT_LE(-f.fx + f.w, f.fw) << f.name;
                EXPECT_LE(-f.fy + f.h, f.fh) << f.name;
            }
        }
        ++sheets;
    }
    // Keeps the test from passing with nothing checked, for example if the sheets moved elsewhere.
    EXPECT_GT(sheets, 30);
}

// Each entry of the characters folder is parsed as JSON, so no other kind of file may be put
// there. The sheet is found through "image", the icon through "healthicon".
TEST(AssetPack, CharacterFilesMatchTheirSheetsAndIcons) {
    REQUIRE_PACK();
    int count = 0;
    for (auto& e : fs::directory_iterator(kGame / "assets/characters")) {
        SCOPED_TRACE(e.path().filename().string());
        auto j = nlohmann::json::parse(readFile(e.path()));
        for (const char* key : {"animations", "no_antialiasing", "image", "position", "healthicon", "flip_x",
                                "healthbar_colors", "camera_position", "sing_duration", "scale"})
            EXPECT_TRUE(j.contains(key)) << key;
        std::string image = j["image"];
        auto frames = sparrowFrames(kGame / "assets/images" / (image + ".xml"));
        ASSERT_FALSE(frames.empty()) << "sheet images/" << image;
        std::set<std::string> anims;
        for (auto& a : j["animations"]) {
            std::string prefix = a["name"];
            int n = framesWithPrefix(frames, prefix);
            EXPECT_GT(n, 0) << "no frames for " << prefix;
            // Indices count from 0 within the frames of this prefix, not within the sheet: with 14
            // matching frames the highest index allowed is 13. An empty list has nothing to check.
            for (auto& i : a["indices"])
                EXPECT_LT(int(i), n) << a["anim"];
            anims.insert(a["anim"].get<std::string>());
        }
        // A character rests either with one idle animation or with a left and right dance; one
        // half of the pair is not enough.
        EXPECT_TRUE(anims.count("idle") || (anims.count("danceLeft") && anims.count("danceRight")));
        for (const char* d : {"singLEFT", "singDOWN", "singUP", "singRIGHT"}) {
            // This character is excused from the sing animations only; the idle check above still
            // applies to it.
            if (e.path().stem() != "bf-pixel-dead") {
                EXPECT_TRUE(anims.count(d)) << d;
            }
        }
        std::string icon = j["healthicon"];
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(kGame / "assets/images/icons" / ("icon-" + icon + ".png"), w, h)) << icon;
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 150);
        ++count;
    }
    // The loop can only judge files it finds, so the ones that must exist are asked for by name,
    // along with a minimum count.
    EXPECT_TRUE(fs::exists(kGame / "assets/characters/bf.json"));    // the fallback character
    EXPECT_TRUE(fs::exists(kGame / "assets/characters/soul2.json")); // built for every song
    EXPECT_GE(count, 9);
    // bf is also the game-over character, and the player side.
    auto bf = nlohmann::json::parse(readFile(kGame / "assets/characters/bf.json"));
    std::set<std::string> bfAnims;
    for (auto& a : bf["animations"])
        bfAnims.insert(a["anim"].get<std::string>());
    // These come on top of what the loop asks of each character: the four miss poses, "hey" and
    // the three death animations.
    for (const char* a : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss", "hey", "firstDeath",
                          "deathLoop", "deathConfirm"})
        EXPECT_TRUE(bfAnims.count(a)) << a;
}

namespace {

struct LoadedChart {
    Dynamic song;
    std::string name;
};

// The end in milliseconds of the note that ends last, or 0 without notes. It scans all sections
// and does not trust the last entry, as an earlier long note can end later.
double lastNoteEnd(const Dynamic& song) {
    double last = 0;
    Dynamic notes = song.get("notes");
    for (size_t s = 0; s < notes.size(); ++s) {
        Dynamic entries = notes.at(s).get("sectionNotes");
        for (size_t i = 0; i < entries.size(); ++i) {
            Dynamic e = entries.at(i);
            // An entry is time, lane, length. A negative lane marks an event, whose third value is
            // a string and not a length, so it is left out. A note at 12000 held for 400 ends at
            // 12400.
            if (e.at(1).asFloat() >= 0) last = std::max(last, e.at(0).asFloat() + e.at(2).asFloat());
        }
    }
    return last;
}

} // namespace

// Runs both charts of both songs through Song::loadFromJson, then counts what is in them, so that
// a chart that loads but is nearly empty fails too.
TEST(AssetPack, ChartsLoadThroughTheGameReader) {
    REQUIRE_PACK();
    InGameFolder in;
    for (const char* folder : {"Tutorial", "The-Vornhallow"}) {
        for (const char* suffix : {"", "-evil"}) {
            std::string name = std::string(folder) + suffix;
            SCOPED_TRACE(name);
            Dynamic song = Song::loadFromJson(name, folder);
            ASSERT_TRUE(song.isRecord());
            // The song field carries the plain name in the "-evil" chart as well; the suffix
            // belongs to the file name only.
            EXPECT_EQ(song.get("song").asString(), folder);
            EXPECT_TRUE(song.get("validScore").asBool());
            EXPECT_GT(song.get("bpm").asFloat(), 0);
            EXPECT_GT(song.get("speed").asFloat(), 0);
            EXPECT_TRUE(song.get("needsVoices").asBool());
            for (const char* p : {"player1", "player2", "player3"}) {
                std::string c = song.get(p).asString();
                if (c.empty()) continue; // an empty girlfriend falls back to "pastgf"
                EXPECT_TRUE(fs::exists(kGame / "assets/characters" / (c + ".json"))) << p << " " << c;
            }
            Dynamic notes = song.get("notes");
            ASSERT_TRUE(notes.isArray());
            ASSERT_GT(notes.size(), 10u);
            int player = 0, opponent = 0, sustains = 0, events = 0, tempoChanges = 0;
            for (size_t s = 0; s < notes.size(); ++s) {
                Dynamic sec = notes.at(s);
                EXPECT_EQ(sec.get("lengthInSteps").asInt(), 16);
                if (sec.get("changeBPM").asBool()) ++tempoChanges;
                bool mustHit = sec.get("mustHitSection").asBool();
                Dynamic entries = sec.get("sectionNotes");
                for (size_t i = 0; i < entries.size(); ++i) {
                    Dynamic e = entries.at(i);
                    ASSERT_TRUE(e.isArray());
                    int lane = e.at(1).asInt();
                    // Events share the list with the notes. They have five values with a string in
                    // third place, and must be passed over before the lane is used below.
                    if (lane < 0) {
                        ++events;
                        EXPECT_EQ(e.size(), 5u);
                        EXPECT_TRUE(e.at(2).isString());
                        continue;
                    }
                    EXPECT_LE(lane, 7);
                    // Lanes 0 to 3 belong to the side the section is about, 4 to 7 to the other.
                    // With mustHit true, lane 2 is the player's and lane 5 the opponent's; with
                    // mustHit false it is the other way round.
                    bool isPlayer = mustHit != (lane > 3);
                    (isPlayer ? player : opponent)++;
                    if (e.at(2).asFloat() > 0) ++sustains;
                }
            }
            EXPECT_GT(player, 20);
            EXPECT_GT(opponent, 20);
            EXPECT_GT(sustains, 2);
            EXPECT_GT(events, 5);
            EXPECT_GE(tempoChanges, 1);
            // The tempo map the game builds from it has the changes.
            Conductor::mapBPMChanges(song);
            EXPECT_GE(Conductor::bpmChangeMap.size(), 1u);
        }
    }
    // The separate events file goes through the same reader as a chart, so it needs the same
    // record form with a notes list.
    Dynamic events = Song::loadFromJson("events", "The-Vornhallow");
    ASSERT_TRUE(events.isRecord());
    EXPECT_GT(events.get("notes").size(), 0u);
}

TEST(AssetPack, SongAudioDecodesAndCoversTheChart) {
    REQUIRE_PACK();
    InGameFolder in;
    // These are the folder names as they are on disk, in lower case. The chart reader gets the
    // same spelling here and the capitalised one in the test above, so both must load.
    for (const char* folder : {"tutorial", "the-vornhallow"}) {
        SCOPED_TRACE(folder);
        OggInfo inst = decodeOgg(kGame / "assets/songs" / folder / "Inst.ogg");
        OggInfo voices = decodeOgg(kGame / "assets/songs" / folder / "Voices.ogg");
        ASSERT_GT(inst.frames, 0);
        ASSERT_GT(inst.rate, 0);
        EXPECT_EQ(inst.frames, voices.frames) << "the tracks must stay sample-aligned";
        EXPECT_EQ(inst.rate, voices.rate);
        // Frames over rate gives seconds: 4410000 frames at 44100 Hz are 100000 ms.
        double lengthMs = inst.frames * 1000.0 / inst.rate;
        for (const char* suffix : {"", "-evil"}) {
            Dynamic song = Song::loadFromJson(std::string(folder) + suffix, folder);
            // One recording serves both charts. If the last note ends at 90000 ms, the audio must
            // be longer than 90500 and shorter than 100000, so the two charts have to end less
            // than 9500 ms apart.
            double last = lastNoteEnd(song);
            EXPECT_GT(lengthMs, last + 500) << "the audio must outlast the last note";
            EXPECT_LT(lengthMs, last + 10000) << "the audio should end soon after the chart";
        }
    }
    // Menu music: 102 BPM, at least 12 s (the title intro ends on beat 16, about 9.41 s).
    OggInfo menu = decodeOgg(kGame / "assets/music/freakyMenu.ogg");
    ASSERT_GT(menu.frames, 0);
    EXPECT_GT(menu.frames * 1000.0 / menu.rate, 12000);
    // One beat at 102 BPM lasts 60 / 102 = 0.588 s, so a 40 s loop has 68 beats. The tolerance of
    // 0.01 beat is about 6 ms; more than that would be heard as a jump when the music repeats.
    double beats = menu.frames / double(menu.rate) / (60.0 / 102.0);
    EXPECT_NEAR(beats, std::round(beats), 0.01) << "the loop holds a whole number of beats";
}

TEST(AssetPack, TextListsHaveTheirFormats) {
    REQUIRE_PACK();
    std::string intro = readFile(kGame / "assets/data/introText.txt");
    // Has to stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(intro.empty());
    EXPECT_NE(intro.back(), '\n') << "a trailing newline adds an empty intro entry";
    std::istringstream in(intro);
    // Blank lines are not passed over, unlike in the two lists below, so one in the middle of the
    // file fails.
    for (std::string line; std::getline(in, line);)
        EXPECT_NE(line.find("--"), std::string::npos) << line;
    std::istringstream songs(readFile(kGame / "assets/data/freeplaySonglist.txt"));
    for (std::string line; std::getline(songs, line);) {
        if (line.empty()) continue;
        // Fields are split at the first and last colon. In "song:icon:0xFF00AA11" they are at 4
        // and 9, so the icon is the 4 characters from 5. A line with one colon, or none, gives
        // equal positions and stops the test.
        auto a = line.find(':'), b = line.rfind(':');
        ASSERT_NE(a, b) << line;
        EXPECT_EQ(line.compare(b + 1, 4, "0xFF"), 0) << line;
        EXPECT_TRUE(
            fs::exists(kGame / "assets/images/icons" / ("icon-" + line.substr(a + 1, b - a - 1) + ".png")));
    }
    std::istringstream chars(readFile(kGame / "assets/data/characterList.txt"));
    for (std::string line; std::getline(chars, line);) {
        if (!line.empty()) {
            EXPECT_TRUE(fs::exists(kGame / "assets/characters" / (line + ".json"))) << line;
        }
    }
}

// The game-over screen shows the death animations alone on black: a halo cut off by its frame would show
// the frame's rectangle. Wherever a trimmed frame reaches the edge of its full frame, it is clear there.
TEST(AssetPack, DeathFramesFadeOutInsideTheirFrames) {
    REQUIRE_PACK();
    int checked = 0;
    for (auto& e : fs::directory_iterator(kGame / "assets/characters")) {
        auto j = nlohmann::json::parse(readFile(e.path()));
        std::vector<std::string> prefixes;
        for (auto& a : j["animations"]) {
            std::string anim = a["anim"];
            if (anim == "firstDeath" || anim == "deathLoop" || anim == "deathConfirm")
                prefixes.push_back(a["name"]);
        }
        // Characters without a death animation have nothing to check and are skipped before their
        // image is decoded.
        if (prefixes.empty()) continue;
        std::string image = j["image"];
        std::string png;
        auto frames = sparrowFrames(kGame / "assets/images" / (image + ".xml"), &png);
        // image may include a subfolder, and the PNG name is relative to the sheet's folder, hence
        // parent_path before it is joined.
        auto bmp = BitmapData::fromFile((kGame / "assets/images" / image).parent_path() / png);
        ASSERT_TRUE(bmp) << image;
        for (auto& f : frames) {
            if (std::none_of(prefixes.begin(), prefixes.end(),
                             [&](const std::string& p) { return f.name.compare(0, p.size(), p) == 0; }))
                continue;
            // An untrimmed frame is its own full frame. With left and top at 0 it touches all four
            // sides, so each of its edges is checked.
            int fw = f.fw < 0 ? f.w : f.fw, fh = f.fh < 0 ? f.h : f.fh;
            // Where the trimmed picture lies in its full frame.
            int left = -f.fx, top = -f.fy;
            // Highest alpha in a rectangle given relative to the cut, with both ends included, so
            // a single column or row has equal start and end. The shift by 24 takes the alpha byte
            // from the top of the pixel.
            auto maxAlpha = [&](int x0, int y0, int x1, int y1) {
                uint32_t a = 0;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        a = std::max(a, bmp->getPixel32(f.x + x, f.y + y) >> 24);
                return a;
            };
            // Out of 255, so a faint remainder of the fade is accepted where it can't be seen as
            // an edge.
            const uint32_t clear = 8;
            if (left == 0) EXPECT_LE(maxAlpha(0, 0, 0, f.h - 1), clear) << f.name << " left edge";
            // A cut of width 80 placed at 20 in a frame of 100 reaches the right side and is
            // checked there; placed at 10 it ends at 90, and the clear margin beyond it is enough.
            if (left + f.w == fw)
                EXPECT_LE(maxAlpha(f.w - 1, 0, f.w - 1, f.h - 1), clear) << f.name << " right";
            if (top == 0) EXPECT_LE(maxAlpha(0, 0, f.w - 1, 0), clear) << f.name << " top edge";
            if (top + f.h == fh)
                EXPECT_LE(maxAlpha(0, f.h - 1, f.w - 1, f.h - 1), clear) << f.name << " bottom";
            ++checked;
        }
    }
    // Fails if no character has a death animation or no frame matches one, since the loops would
    // then prove nothing.
    EXPECT_GT(checked, 0);
}
