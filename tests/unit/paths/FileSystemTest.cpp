/*
 * Checks file access through FileSystem and File, and the path checks of SafePath, with names
 * relative to a temporary tree. Reading a missing file throws FileError, while exists and
 * readDirectory answer with false or an empty list. Lookups can also match names in another case,
 * which depends on the global flag caseInsensitiveFallback. SafePath joins a root, a name and an
 * extension, and its result is tested with ok() or as a condition before the path is used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempTree.h"
#include "platform/util/FileSystem.h"
#include "platform/util/SafePath.h"

TEST(FileSystem, ReadsSortedListingsAndRaisesOnMissingFiles) {
    TempTree t;
    t.write("d/b.txt");
    t.write("d/B.txt");
    t.write("d/a.txt");
    // The order is by byte value, so "B" (0x42) comes before "a" (0x61). The tree needs a file
    // system that keeps b.txt and B.txt apart.
    EXPECT_EQ(FileSystem::readDirectory("d"), (std::vector<std::string>{"B.txt", "a.txt", "b.txt"}));
    EXPECT_TRUE(FileSystem::readDirectory("nowhere").empty());
    EXPECT_TRUE(FileSystem::isDirectory("d"));
    EXPECT_FALSE(FileSystem::isDirectory("d/a.txt"));
    EXPECT_THROW(File::getContent("d/missing.txt"), FileError);
    EXPECT_THROW(File::getContent("d"), FileError);
    EXPECT_FALSE(FileSystem::exists(""));
}

TEST(FileSystem, StripsByteOrderMarkFromText) {
    TempTree t;
    t.write("bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(File::getContent("bom.txt"), "hello");
    // Only the text reader drops the mark: the raw size is 3 + 5 = 8 bytes.
    EXPECT_EQ(File::getBytes("bom.txt").size(), 8u);
}

TEST(FileSystem, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    TempTree t;
    t.write("slot/s.json", "old");
    File::saveContent("slot/s.json", "new content");
    EXPECT_EQ(File::getContent("slot/s.json"), "new content");
    EXPECT_EQ(FileSystem::readDirectory("slot"), (std::vector<std::string>{"s.json"}));
    EXPECT_THROW(File::saveContent("no/such/folder/s.json", "x"), FileError);
    // The target is now a folder with a file in it, so the save fails at its last step. The
    // listing after it shows that the temporary file is removed on failure too.
    t.write("slot/busy/keep.txt");
    EXPECT_THROW(File::saveContent("slot/busy", "x"), FileError) << "the rename over a folder fails";
    EXPECT_EQ(FileSystem::readDirectory("slot"), (std::vector<std::string>{"busy", "s.json"}));
}

TEST(FileSystem, SaveFailureKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempTree t;
    t.write("ro/s.json", "old");
    // Without write permission on the folder no new file can be created in it, so the save fails
    // before s.json is touched.
    chmod("ro", 0555);
    EXPECT_THROW(File::saveContent("ro/s.json", "new"), FileError);
    // Gives write permission back so the tree can be deleted afterwards.
    chmod("ro", 0755);
    EXPECT_EQ(File::getContent("ro/s.json"), "old");
}

TEST(FileSystem, FindsFilesUnderAnotherCaseUnlessTurnedOff) {
    TempTree t;
    t.write("assets/Data/Song/Chart.JSON", "c");
    // Each part of the path is matched without regard to case, folders as well as the file name.
    EXPECT_TRUE(FileSystem::exists("assets/data/song/chart.json"));
    EXPECT_EQ(File::getContent("assets/DATA/SONG/chart.json"), "c");
    EXPECT_TRUE(FileSystem::exists("assets\\data\\song\\chart.json"));
    EXPECT_FALSE(FileSystem::exists("assets/data/other/chart.json"));

    // The flag is global, so it has to be turned on again below or later tests would run without
    // the fallback.
    FileSystem::caseInsensitiveFallback = false;
    EXPECT_FALSE(FileSystem::exists("assets/data/song/chart.json"));
    EXPECT_TRUE(FileSystem::exists("assets/Data/Song/Chart.JSON"));
    FileSystem::caseInsensitiveFallback = true;

    // A file added after a lookup is seen: listings follow the folder's changes.
    EXPECT_FALSE(FileSystem::exists("assets/data/song/late.txt"));
    t.write("assets/Data/Song/LATE.txt");
    EXPECT_TRUE(FileSystem::exists("assets/data/song/late.txt"));
}

TEST(FileSystem, ReadsLibraryIdsThroughTheirFiles) {
    TempTree t;
    t.write("assets/week1/data/x.txt", "w1");
    EXPECT_TRUE(FileSystem::exists("week1:assets/week1/data/x.txt"));
    EXPECT_EQ(File::getContent("week1:assets/week1/data/x.txt"), "w1");
    // Only the library form maps; other text with a colon is a plain name.
    EXPECT_FALSE(FileSystem::exists("week1:assets/shared/data/x.txt"));
}

TEST(SafePath, RefusesNamesThatCouldLeaveTheRoot) {
    TempTree t;
    t.write("mods/data/ok.txt");
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"data/ok", true},  {"data/song/script", true},
        {"a..b", true},     {"./data/ok", true},
        {"", false},        {"../x", false},
        {"/etc/x", false},  {"data/../../x", false},
        {"a\\b", false},    {"a:b", false},
        {"x\x01y", false},  {"tab\tname", false},
        {"data/..", false},
    };
    // Two dots are refused as a whole path part, not inside a name: "a..b" passes, while "data/.."
    // fails although it would not leave the root. An accepted name is joined unchanged, so
    // "./data/ok" becomes "mods/./data/ok.txt".
    for (const auto& c : cases) {
        SafePath p("mods", c.name, ".txt");
        EXPECT_EQ(p.ok(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(p.path(), std::string("mods/") + c.name + ".txt");
        }
    }
    // The explicit length keeps the zero byte in the string; from the bare literal it would be
    // just "a".
    EXPECT_FALSE(SafePath("mods", std::string("a\0b", 3), ".txt"));
    EXPECT_FALSE(SafePath("mods", "x", "/../../y")) << "the extension is part of the name";
    EXPECT_EQ(SafePath(".", "assets/x", "").path(), "assets/x");
}

TEST(SafePath, RefusesALinkThatPointsOutside) {
    TempTree t;
    t.write("outside/secret.txt");
    t.write("mods/real.txt");
    // The name "link/secret" has no ".." in it, so only following the link reveals that it leaves
    // mods. The file behind it exists, so the refusal is not a plain miss.
    std::filesystem::create_directory_symlink(t.root() / "outside", "mods/link");
    EXPECT_FALSE(SafePath("mods", "link/secret", ".txt"));
    EXPECT_TRUE(SafePath("mods", "real", ".txt"));
}
