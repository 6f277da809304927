/*
 * Exercises saving through real files: a test binds a slot, changes its data, flushes, and then
 * checks either the folder on disk or the data read back from it. The fixture points the data home
 * at a fresh temporary folder, collects trace lines and clears the slot cache, so tests share
 * neither files nor cached slots. Round trips go through a helper that clears the cache first,
 * because a second bind in the same process otherwise returns the data already in memory. The
 * cases cover value kinds, shared slots, damaged or oversized files, refused names, folder choice,
 * and things in a slot's place that must not be overwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/save/FlxSave.h"
#include "platform/util/Json.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

namespace {

// Returns the bytes unchanged, so a set-aside file can be compared with what was written. A file
// that can't be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the missing parent folders first, since tests plant files before any flush has made the
// slot folder. The stream is a temporary, so it is closed when the statement ends and a following
// bind sees the whole text.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> out;
    // Iterating a folder that doesn't exist would throw, so a missing folder counts as an empty
    // one.
    if (!fs::exists(dir)) return out;
    for (auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets callers compare the whole list with an expected
    // one.
    std::sort(out.begin(), out.end());
    return out;
}

// Every test gets its own data home and forgets the slots of the tests before it.
struct SaveTest : ::testing::Test {
    fs::path home;
    fs::path slots; // where the game's slots live under the data home
    std::string savedXdg, savedHome;
    // Kept apart from the saved text because an unset variable and one set to an empty string must
    // be restored differently.
    bool hadXdg = false, hadHome = false;
    AppMeta savedMeta;
    std::vector<std::string> traces;

    void SetUp() override {
        // mkdtemp fills in the trailing X characters in place, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/morrik-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        // The value is copied into a string at once, because the pointer from getenv may not
        // survive the setenv below.
        if (const char* v = std::getenv("XDG_DATA_HOME")) hadXdg = true, savedXdg = v;
        if (const char* v = std::getenv("HOME")) hadHome = true, savedHome = v;
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        savedMeta = Application::current().meta;
        // Default names give the folders spelled out on the next line: two from the application's
        // names, then the path that tests pass to bind.
        Application::current().meta = AppMeta{};
        slots = home / "kettlebloom99" / "MorrikEngine" / "kettlebloom99";
        FlxSave::clearCache();
        // The sink captures this fixture, so it must be removed before the fixture is destroyed;
        // TearDown does that first.
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        FlxSave::clearCache();
        Application::current().meta = savedMeta;
        if (hadXdg)
            setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (hadHome)
            setenv("HOME", savedHome.c_str(), 1);
        else
            unsetenv("HOME");
        fs::remove_all(home);
    }
    // A slot read back as a fresh process would read it.
    static Dynamic reread(const std::string& name, const std::string& path) {
        // Without this, bind would return the data still held in memory and the check would pass
        // even if the file were wrong or absent.
        FlxSave::clearCache();
        FlxSave s;
        // EXPECT is used because the ASSERT macros return without a value, which doesn't compile
        // in a function that returns a Dynamic.
        EXPECT_TRUE(s.bind(name, path));
        return s.data;
    }
};

} // namespace

TEST_F(SaveTest, EveryValueKindRoundTripsThroughTheFile) {
    FlxSave save;
    ASSERT_TRUE(save.bind("tembra", "kettlebloom99"));
    EXPECT_EQ(save.filePath(), (slots / "tembra.json").string());
    // Far longer than a usual value, and ending in characters that JSON must escape, a two-byte
    // UTF-8 letter and text that looks like JSON itself. It must come back byte for byte.
    std::string longText(300000, 'x');
    longText += "\"quoted\"\n\ttabbed \\ \xC3\xA9 {\"song\": []}";
    auto scores = Dynamic::record({{"Tutorial", 500}, {"week1-evil", 0}});
    auto ratings = Dynamic::record({{"Tutorial", 91.5}, {"Tutorial-evil", 0.0}});
    auto keys = Dynamic::array({65, 37, 83, 40, -1});
    save.data.set("framerate", 60);
    // An integer 0 here and a floating 0.0 on the next line: the written text has to keep them
    // apart, since the checks below expect isInt for one and isFloat for the other.
    save.data.set("noteOffset", 0);
    save.data.set("zero", 0.0);
    save.data.set("downScroll", false);
    save.data.set("flashing", true);
    save.data.set("arrowHSV", Dynamic::array({Dynamic::array({0, 0, 0}), Dynamic::array({10, -5.5, 0.0}),
                                              Dynamic::record({{"z", 1}, {"a", Dynamic::array({})}})}));
    save.data.set("songScores", scores);
    save.data.set("songRating", ratings);
    save.data.set("customControls", keys);
    save.data.set("autosave", longText);
    save.data.set("nothing", nullptr);
    save.data.set("nan", std::nan(""));
    save.data.set("inf", std::numeric_limits<double>::infinity());
    // An edit through a handle the game kept rides along with the flush.
    keys.push(13);
    ASSERT_TRUE(save.flush());

    Dynamic back = reread("tembra", "kettlebloom99");
    // Keys come back in the order they were set, not sorted. The nested record with "z" before "a"
    // checks the same thing one level down.
    EXPECT_EQ(back.recordPtr()->keys(),
              (std::vector<std::string>{"framerate", "noteOffset", "zero", "downScroll", "flashing",
                                        "arrowHSV", "songScores", "songRating", "customControls", "autosave",
                                        "nothing", "nan", "inf"}));
    EXPECT_TRUE(back["framerate"].isInt());
    EXPECT_EQ(back["framerate"].asInt(), 60);
    EXPECT_TRUE(back["noteOffset"].isInt());
    EXPECT_TRUE(back["zero"].isFloat());
    EXPECT_TRUE(back["downScroll"].isBool());
    EXPECT_FALSE(back["downScroll"].asBool());
    EXPECT_TRUE(back["flashing"].asBool());
    EXPECT_TRUE(back["arrowHSV"][1][1].isFloat());
    EXPECT_EQ(back["arrowHSV"][1][1].asFloat(), -5.5);
    EXPECT_TRUE(back["arrowHSV"][1][2].isFloat());
    EXPECT_TRUE(back["arrowHSV"][0][0].isInt());
    EXPECT_EQ(back["arrowHSV"][2].recordPtr()->keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_TRUE(back["arrowHSV"][2]["a"].isArray());
    EXPECT_EQ(back["songScores"].recordPtr()->keys(), (std::vector<std::string>{"Tutorial", "week1-evil"}));
    EXPECT_TRUE(back["songScores"]["Tutorial"].isInt());
    EXPECT_TRUE(back["songRating"]["Tutorial-evil"].isFloat());
    EXPECT_EQ(back["songRating"]["Tutorial"].asFloat(), 91.5);
    // Five keys were stored and a sixth pushed through the kept handle after the set, so index 5
    // holds 13. A set that copied the array would leave only five.
    EXPECT_EQ(back["customControls"].size(), 6u);
    EXPECT_EQ(back["customControls"][5].asInt(), 13);
    EXPECT_EQ(back["autosave"].asString(), longText);
    EXPECT_TRUE(back.has("nothing"));
    EXPECT_TRUE(back["nothing"].isNull());
    EXPECT_TRUE(back["nan"].isNull()); // not-a-number has no JSON form
    EXPECT_TRUE(back["inf"].isNull());
    // Nothing is left beside the slot.
    EXPECT_EQ(filesIn(slots), std::vector<std::string>{"tembra.json"});
}

TEST_F(SaveTest, SlotObjectsBoundToOneSlotShareItsData) {
    // Two objects bound to the same name and path see one record, so an edit through either shows
    // in the other without a flush. A different name under the same path gets a record of its own.
    FlxSave a, b;
    ASSERT_TRUE(a.bind("controls", "kettlebloom99"));
    a.data.set("customControls", Dynamic::array({65}));
    ASSERT_TRUE(b.bind("controls", "kettlebloom99"));
    EXPECT_EQ(b.data["customControls"][0].asInt(), 65); // before any flush
    b.data.set("extra", 1);
    EXPECT_TRUE(a.data.has("extra"));

    FlxSave other;
    ASSERT_TRUE(other.bind("tembra", "kettlebloom99"));
    EXPECT_FALSE(other.data.has("extra"));
}

TEST_F(SaveTest, AnUnboundSlotWorksInMemoryAndWritesNothing) {
    FlxSave s;
    EXPECT_FALSE(s.isBound());
    s.data.set("flashing", false);
    EXPECT_FALSE(s.data["flashing"].asBool());
    // With no bind there is no file to write or delete, so both calls report false while the data
    // stays usable in memory.
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.erase());
    EXPECT_FALSE(fs::exists(home / "kettlebloom99"));

    // The global slot binds like any other.
    ASSERT_TRUE(FlxG::save.bind("tembra", "kettlebloom99"));
    FlxG::save.data.set("weekUnlocked", Dynamic::array({true, true}));
    EXPECT_TRUE(FlxG::save.flush());
    // This object is global and outlives the test, so closing it keeps the binding from reaching
    // later tests.
    EXPECT_TRUE(FlxG::save.close());
    EXPECT_FALSE(FlxG::save.isBound());
    EXPECT_EQ(reread("tembra", "kettlebloom99")["weekUnlocked"].size(), 2u);
}

TEST_F(SaveTest, DamagedFilesAreSetAsideAndTheSlotStartsEmpty) {
    // Besides empty, cut-off and garbage text, the list holds valid JSON that isn't an object,
    // such as 42 or null. A slot's top level must be a record, so these count as damage too.
    const char* damaged[] = {"",         "{",    "{\"framerate\": 60,", "[1, 2]", "42",
                             "\"text\"", "null", "\x01\x02garbage"};
    for (const char* text : damaged) {
        // Each round starts from nothing: the files of the round before go, and so does the cached
        // slot, which would otherwise be returned without reading the new file.
        fs::remove_all(home);
        FlxSave::clearCache();
        traces.clear();
        writeFile(slots / "tembra.json", text);
        FlxSave s;
        ASSERT_TRUE(s.bind("tembra", "kettlebloom99")) << text;
        EXPECT_EQ(s.data.size(), 0u) << text;
        EXPECT_TRUE(s.data.isRecord());
        auto files = filesIn(slots);
        ASSERT_EQ(files.size(), 1u) << text;
        // rfind with position 0 can match only at the start, so a result of 0 means the name
        // begins with this prefix. What follows the prefix is left open.
        EXPECT_EQ(files[0].rfind("tembra.json.bad-", 0), 0u) << files[0];
        EXPECT_EQ(readFile(slots / files[0]), text); // kept as it was
        ASSERT_EQ(traces.size(), 1u) << text;
        EXPECT_NE(traces[0].find("set aside"), std::string::npos) << traces[0];

        // Setting a damaged file aside frees its name, so the slot can be flushed again straight
        // away.
        s.data.set("framerate", 120);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(reread("tembra", "kettlebloom99")["framerate"].asInt(), 120);
    }
}

TEST_F(SaveTest, ADeepMainSaveIsSetAsideLikeAnyDamagedFile) {
    // The brackets balance, so this is well-formed JSON, nested 50000 arrays deep. It is refused
    // for its depth alone, and the bind must return with an empty slot instead of running out of
    // stack.
    writeFile(slots / "tembra.json",
              "{\"autosave\": " + std::string(50000, '[') + std::string(50000, ']') + "}");
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    EXPECT_EQ(s.data.size(), 0u);
    auto files = filesIn(slots);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("tembra.json.bad-", 0), 0u) << files[0];
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("deeper than"), std::string::npos) << traces[0];
}

TEST_F(SaveTest, AwkwardFloatsComeBackAsTheSameDoubles) {
    // Values that a short decimal form would change: 0.1 + 0.2 is 0.30000000000000004 and not 0.3,
    // and 1e-310 is below the normal range of a double. The comparison below is therefore exact,
    // with no tolerance.
    const double values[] = {1.0 / 3, 0.1 + 0.2, -0.0, 1e-310, 91.5, 1e300 / 7};
    FlxSave save;
    ASSERT_TRUE(save.bind("tembra", "kettlebloom99"));
    Dynamic list = Dynamic::array();
    for (double d : values)
        list.push(d);
    save.data.set("songRating", list);
    ASSERT_TRUE(save.flush());
    Dynamic back = reread("tembra", "kettlebloom99")["songRating"];
    ASSERT_EQ(back.size(), std::size(values));
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_TRUE(back[i].isFloat()) << i;
        EXPECT_EQ(back[i].asFloat(), values[i]) << i;
        // -0.0 compares equal to 0.0, so the check above can't notice a lost sign; signbit can.
        EXPECT_EQ(std::signbit(back[i].asFloat()), std::signbit(values[i])) << i;
    }
}

TEST_F(SaveTest, ALatinOneByteIsReadWithOneTraceAndTheSlotWrittenAsUtf8) {
    // The byte E9 followed by a quote isn't valid UTF-8. It is taken as the Latin-1 letter with
    // that code, U+00E9, which in UTF-8 is the two bytes C3 A9 expected below.
    writeFile(slots / "tembra.json", "{\"autosave\": \"caf\xE9\", \"framerate\": 60}");
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    EXPECT_EQ(s.data["autosave"].asString(), "caf\xC3\xA9");
    EXPECT_EQ(s.data["framerate"].asInt(), 60);
    EXPECT_EQ(filesIn(slots), std::vector<std::string>{"tembra.json"}) << "nothing set aside";
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("Latin-1"), std::string::npos) << traces[0];

    // A stray byte that reached the data in memory never makes the next read of the slot fail.
    s.data.set("chart", std::string("No\xEBl"));
    ASSERT_TRUE(s.flush());
    traces.clear();
    Dynamic back = reread("tembra", "kettlebloom99");
    EXPECT_EQ(back["chart"].asString(), "No\xC3\xABl");
    EXPECT_EQ(back["autosave"].asString(), "caf\xC3\xA9");
    EXPECT_EQ(filesIn(slots), std::vector<std::string>{"tembra.json"});
}

// A write interrupted before its rename leaves a temporary file beside the old slot; the old slot is what
// loads.
TEST_F(SaveTest, AHalfWrittenSaveLeavesTheOldSlotInForce) {
    // The temporary file holds a different, cut-off framerate, so reading 144 shows that it was
    // neither loaded nor merged. The empty trace list shows it isn't treated as damage either.
    writeFile(slots / "tembra.json", "{\"framerate\": 144}");
    writeFile(slots / "tembra.json.tmp-Ab12Cd", "{\"framerate\": 3");
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    EXPECT_EQ(s.data["framerate"].asInt(), 144);
    EXPECT_TRUE(traces.empty());
    s.data.set("framerate", 60);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reread("tembra", "kettlebloom99")["framerate"].asInt(), 60);
}

TEST_F(SaveTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // The inner folder makes the obstacle non-empty, so its survival shows that the failed flush
    // removed nothing to make room.
    fs::create_directories(slots / "tembra.json" / "inside"); // a folder where the file should be
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    EXPECT_EQ(s.data.size(), 0u);
    s.data.set("framerate", 60);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(fs::exists(slots / "tembra.json" / "inside"));
    EXPECT_FALSE(traces.empty());
}

// A flush with nothing new still returns true but leaves the file alone. The inode tells the two
// outcomes apart where a timestamp might be too coarse.
TEST_F(SaveTest, AnUnchangedSlotIsNotWrittenAgain) {
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    s.data.set("songScores", Dynamic::record({{"Tutorial", 0}}));
    ASSERT_TRUE(s.flush());
    struct stat before {
    }, after{};
    ASSERT_EQ(stat((slots / "tembra.json").c_str(), &before), 0);
    ASSERT_TRUE(s.flush()); // each write renames a new file in, so the inode would change
    ASSERT_EQ(stat((slots / "tembra.json").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    // The edit goes into a nested record and never calls set on the slot's own data, yet the flush
    // must still notice it and write.
    s.data["songScores"].set("Tutorial", 500);
    ASSERT_TRUE(s.flush());
    ASSERT_EQ(stat((slots / "tembra.json").c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST_F(SaveTest, EraseEmptiesTheSlotForEveryObjectAndDeletesTheFile) {
    FlxSave a, b;
    ASSERT_TRUE(a.bind("tembra", "kettlebloom99"));
    ASSERT_TRUE(b.bind("tembra", "kettlebloom99"));
    a.data.set("flashing", true);
    ASSERT_TRUE(a.flush());
    ASSERT_TRUE(a.erase());
    EXPECT_FALSE(fs::exists(slots / "tembra.json"));
    // The second object stays bound and sees the emptied record, because both share it. It can
    // then fill and flush the slot without binding again.
    EXPECT_EQ(b.data.size(), 0u);
    b.data.set("flashing", false);
    EXPECT_TRUE(b.flush()); // written again although the text matches what was there before the erase
    EXPECT_TRUE(fs::exists(slots / "tembra.json"));
}

// A name must be a single plain file name. A path may have several parts, but none may be empty,
// "." or "..": "a//b", "a/" and "/etc" each contain an empty part. Backslashes and control
// characters are refused in both.
TEST_F(SaveTest, NamesAndPathsCannotLeaveTheSaveFolder) {
    struct Case {
        const char* name;
        const char* path;
    } refused[] = {
        {"", "kettlebloom99"},    {".", "kettlebloom99"},    {"..", "kettlebloom99"},
        {"a/b", "kettlebloom99"}, {"a\\b", "kettlebloom99"}, {"ctl\x01", "p"},
        {"tembra", ".."},         {"tembra", "../x"},        {"tembra", "/etc"},
        {"tembra", "a//b"},       {"tembra", "a/"},          {"tembra", "a/../b"},
        {"tembra", "a\\b"},       {"tembra", "new\nline"},   {"tembra", "kettlebloom99/."},
    };
    for (const auto& c : refused) {
        FlxSave s;
        EXPECT_FALSE(s.bind(c.name, c.path)) << c.name << " in " << c.path;
        EXPECT_FALSE(s.isBound());
    }
    // A refused bind must leave the disk untouched too, so not even the outer folder exists yet.
    EXPECT_FALSE(fs::exists(home / "kettlebloom99"));

    // Slashes between ordinary parts are allowed: "deeper/still" becomes two folders below the
    // save folder.
    FlxSave nested;
    ASSERT_TRUE(nested.bind("slot", "deeper/still"));
    nested.data.set("v", 1);
    ASSERT_TRUE(nested.flush());
    EXPECT_TRUE(fs::exists(home / "kettlebloom99" / "MorrikEngine" / "deeper" / "still" / "slot.json"));
}

TEST_F(SaveTest, TheFolderFollowsTheDataHomeAndTheApplicationsNames) {
    Application::current().meta.company = "otherco";
    Application::current().meta.file = "OtherGame";
    EXPECT_EQ(FlxSave::saveFolder(), (home / "otherco" / "OtherGame").string());
    Application::current().meta.company = "../escape"; // never a folder outside
    // Only the unusable company name falls back to its default; the valid file name "OtherGame" is
    // still used.
    EXPECT_EQ(FlxSave::saveFolder(), (home / "kettlebloom99" / "OtherGame").string());
    Application::current().meta = AppMeta{};

    // A relative XDG_DATA_HOME is ignored, as the base directory rules say; HOME's default takes over.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    // HOME is moved into the temporary folder as well, so the fallback under .local/share doesn't
    // touch the real home of whoever runs the tests.
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(FlxSave::saveFolder(), (home / ".local/share/kettlebloom99/MorrikEngine").string());
    // An unset variable must lead to the same fallback as the relative one above, this time
    // checked with a real write.
    unsetenv("XDG_DATA_HOME");
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    s.data.set("x", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(fs::exists(home / ".local/share/kettlebloom99/MorrikEngine/kettlebloom99/tembra.json"));
}

// What may sit in a slot's place besides a save: each is left alone with a trace, the slot starts empty and
// is never written over it. The bind runs aside, so that a bind that blocks fails the test instead of
// hanging it; a reader blocked on the pipe is let go by opening its other end.
TEST_F(SaveTest, APipeADeviceOrAFolderInASlotsPlaceIsLeftAloneAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const char* slot : {"tembra", "controls"}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(slot) + ": " + c.what);
            fs::remove_all(home);
            FlxSave::clearCache();
            traces.clear();
            fs::create_directories(slots);
            fs::path file = slots / (std::string(slot) + ".json");
            c.make(file);
            // symlink_status describes the link itself and doesn't follow it. If a flush replaced
            // a link with a regular file, the type compared at the end would differ.
            auto type = fs::symlink_status(file).type();
            FlxSave s;
            auto bound = std::async(std::launch::async, [&] { return s.bind(slot, "kettlebloom99"); });
            // The wait ends as soon as the bind returns, so the 20 seconds are spent only when it
            // is stuck.
            if (bound.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                // Opening the write end lets a reader blocked on the pipe proceed, and closing it
                // gives that reader end of file. O_NONBLOCK keeps this open from blocking in turn
                // when nobody is reading. The release has to come before the scope ends, because
                // the future from std::async waits for its task when destroyed.
                int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) close(writer);
                bound.wait();
                ADD_FAILURE() << "the bind blocked";
                continue;
            }
            ASSERT_TRUE(bound.get());
            EXPECT_TRUE(s.data.isRecord());
            EXPECT_EQ(s.data.size(), 0u);
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_NE(traces[0].find("left alone"), std::string::npos) << traces[0];
            s.data.set("framerate", 60);
            // Unlike a damaged file, which is moved away and frees the name, these stay in place,
            // so the slot works in memory but refuses to write.
            EXPECT_FALSE(s.flush());
            EXPECT_EQ(fs::symlink_status(file).type(), type) << "never written over";
            EXPECT_EQ(filesIn(slots), std::vector<std::string>{std::string(slot) + ".json"});
        }
    }
}

// A file larger than any slot is damaged whatever it holds: it is set aside unread, so it neither stays in
// memory nor is parsed; one just within the limit is read as usual.
TEST_F(SaveTest, AFileLargerThanAnySlotIsSetAsideUnread) {
    // Builds valid JSON of exactly the requested size by padding the string value, so size is the
    // only thing that can get it refused. The request must be at least the 16 bytes of head and
    // tail, or the subtraction wraps around.
    auto jsonOfSize = [](size_t bytes) {
        std::string head = "{\"autosave\": \"", tail = "\"}";
        return head + std::string(bytes - head.size() - tail.size(), 'a') + tail;
    };
    writeFile(slots / "tembra.json", jsonOfSize(FlxSave::MAX_FILE_BYTES + 1));
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    EXPECT_EQ(s.data.size(), 0u);
    auto files = filesIn(slots);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("tembra.json.bad-", 0), 0u) << files[0];
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("larger than"), std::string::npos) << traces[0];
    s.data.set("framerate", 60);
    EXPECT_TRUE(s.flush());

    // Exactly at the limit, one byte less than the refused file above, so the two together pin the
    // boundary.
    writeFile(slots / "controls.json", jsonOfSize(FlxSave::MAX_FILE_BYTES));
    FlxSave within;
    ASSERT_TRUE(within.bind("controls", "kettlebloom99"));
    // The text around the value takes 16 bytes, 14 before it and 2 after, so the value is that
    // much shorter than the file.
    EXPECT_EQ(within.data["autosave"].asString().size(), FlxSave::MAX_FILE_BYTES - 16);
}

// Nor does the game write a slot it would set aside at the next start: the file keeps its last contents.
TEST_F(SaveTest, ASlotTooLargeToReadBackIsNotWritten) {
    FlxSave s;
    ASSERT_TRUE(s.bind("tembra", "kettlebloom99"));
    s.data.set("framerate", 60);
    ASSERT_TRUE(s.flush());
    std::string before = readFile(slots / "tembra.json");
    traces.clear();
    // The value alone already fills the limit, so the key, quotes and braces around it push the
    // written text over.
    s.data.set("autosave", std::string(FlxSave::MAX_FILE_BYTES, 'a'));
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readFile(slots / "tembra.json"), before);
    EXPECT_EQ(traces.size(), 1u);
    // A refused flush doesn't disable the slot: once the data is small enough again, the same
    // object can write it.
    s.data.set("autosave", "small");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(reread("tembra", "kettlebloom99")["autosave"].asString(), "small");
}
