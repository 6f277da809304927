// The front door on damaged or missing data: the intro text's split rules, and a game folder that lacks the
// title's pictures, the menu music or the intro text still reaches the main menu, tracing what was missing.
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "FrontHarness.h"
#include "core/Paths.h"
#include "platform/assets/Assets.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Trace.h"
#include "sprites/Alphabet.h"

namespace {

TEST(IntroText, LinesSplitAtNewlinesAndPartsAtDoubleDashes) {
    using Entries = std::vector<std::vector<std::string>>;
    struct Case {
        std::string text;
        Entries entries;
    };
    const std::vector<Case> cases = {
        {"one--two\nthree--four", {{"one", "two"}, {"three", "four"}}},
        {"whole line", {{"whole line"}}},
        // A trailing newline gives a last entry of one empty part, which can be picked.
        {"a--b\n", {{"a", "b"}, {""}}},
        // Nothing is trimmed: the carriage return of a CRLF file stays in its part.
        {"a--b\r\nc--d", {{"a", "b\r"}, {"c", "d"}}},
        {"", {{""}}},
        {"a--b--c", {{"a", "b", "c"}}},
        {"--", {{"", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleState::parseIntroText(c.text), c.entries) << c.text;
}

// A game folder of our own instead of the pack, holding only what a case gives it.
class BareFolder : public FrontHarness {
protected:
    std::filesystem::path folder;
    std::vector<std::string> lines;
    std::mutex linesMutex;

    void SetUp() override {
        FrontHarness::SetUp();
        if (IsSkipped()) return;
        folder = std::filesystem::temp_directory_path() / ("morrik-bare-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "assets");
        std::filesystem::current_path(folder);
        setTraceSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(linesMutex);
            lines.push_back(line);
        });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        FrontHarness::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Assets::reset();
        FileSystem::clearCache();
        Assets::init();
    }
    void write(const std::string& path, const std::string& content) {
        std::filesystem::path p = folder / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Copies one file of the pack into the folder.
    void fromPack(const std::string& path) {
        std::filesystem::path to = folder / path;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::filesystem::path(MORRIK_GAME_DIR) / path, to);
    }
    void start() {
        Assets::reset();
        FileSystem::clearCache();
        Assets::init();
        boot();
    }
    bool traced(const std::string& part) {
        std::lock_guard<std::mutex> lock(linesMutex);
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BareFolder, WithoutPicturesMusicOrIntroTextTheTitleStillLeadsToTheMainMenu) {
    saveBeforeStart("flashing", true);
    start();
    frames();
    ASSERT_EQ(screenName(), "TitleState");
    auto title = screen<TitleState>();
    EXPECT_EQ(title->curWacky, std::vector<std::string>{""});
    EXPECT_TRUE(traced("intro text is missing"));
    seconds(1.05);
    ASSERT_TRUE(title->titleBuilt());
    EXPECT_TRUE(traced("menu music did not load"));
    EXPECT_EQ(title->logoBl->numFrames(), 0);
    // With no music clock the beats follow the frames, so the intro still ends on its own.
    seconds(10);
    EXPECT_TRUE(title->skippedIntro);
    tap(FlxKey::ENTER);
    ASSERT_TRUE(until("MainMenuState", 3));
    seconds(1.1);
    tap(FlxKey::DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 1);
    tap(FlxKey::ENTER);
    ASSERT_TRUE(until("CreditsState", 3));
}

TEST_F(BareFolder, AnEmptyOrDamagedIntroTextShowsEmptyOrPartialLines) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {"", ""}},
        {"\xff\xfe--\x80", {"\xff\xfe", "\x80"}},
        {"just one part", {"just one part", ""}},
    };
    fromPack("assets/images/alphabet.png");
    fromPack("assets/images/alphabet.xml");
    for (const auto& [text, shown] : cases) {
        write("assets/data/introText.txt", text);
        saveBeforeStart("flashing", true);
        TitleState::initialized = false;
        Conductor::songPosition = 0;
        FlxG::sound.music = nullptr;
        start();
        frames();
        auto title = screen<TitleState>();
        ASSERT_TRUE(title);
        seconds(1.05);
        std::vector<std::string> seen;
        for (int i = 0; i < 60 * 8 && title->curBeat < 12; ++i) {
            frames();
            if (title->curBeat == 11 && seen.empty())
                for (auto& m : title->textGroup->members)
                    seen.push_back(std::dynamic_pointer_cast<Alphabet>(m)->text);
        }
        EXPECT_EQ(seen, shown);
        main->game.reset();
        main.reset();
    }
}

} // namespace
