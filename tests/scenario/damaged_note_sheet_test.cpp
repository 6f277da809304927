// A song whose note sheet is damaged plays through with the sheet tried once: one trace line per damaged
// file over the whole song, not one per note.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "GameplayHarness.h"
#include "platform/assets/Assets.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

namespace {

class DamagedNoteSheet : public GameplayHarness {
protected:
    fs::path folder; // mods/images/<unique>/, holding the chart's note skin
    std::string skin;
    std::vector<std::string> traces;

    void SetUp() override {
        GameplayHarness::SetUp();
        if (IsSkipped()) return;
        char tmpl[] = "mods/images/damaged-sheet-XXXXXX";
        fs::create_directories("mods/images");
        ASSERT_TRUE(mkdtemp(tmpl));
        folder = fs::absolute(tmpl); // the harness leaves the game folder before this test cleans up
        skin = folder.filename().string() + "/NOTE_assets";
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        PlayState::cpuControlled = false;
        GameplayHarness::TearDown();
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    static std::string packFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void plant(const std::string& file, const std::string& bytes) {
        std::ofstream(folder / file, std::ios::binary) << bytes;
    }
    // The pack's song with the skin, played by the bot to its end.
    void playWholeSong() {
        Paths::setCurrentLevel("tutorial");
        Dynamic chart = Song::loadFromJson("tutorial", "tutorial");
        chart.set("arrowSkin", skin);
        PlayState::cpuControlled = true;
        enter(chart);
        auto first = FlxG::state;
        for (int frame = 0; frame < 60 * 600 && FlxG::state == first; ++frame)
            frames(1);
        EXPECT_NE(FlxG::state, first) << "the song never ended";
    }
    // Each line naming the skin, with how often it was traced.
    std::map<std::string, int> skinLines() const {
        std::map<std::string, int> out;
        for (const auto& line : traces)
            if (line.find(folder.filename().string()) != std::string::npos) ++out[line];
        return out;
    }
};

} // namespace

TEST_F(DamagedNoteSheet, ADamagedPictureIsTracedOnceOverTheWholeSong) {
    std::string png = packFile(Assets::getPath(Paths::getPath("images/NOTE_assets.png", "IMAGE")).value());
    plant("NOTE_assets.png", png.substr(0, png.size() / 3));
    plant("NOTE_assets.xml",
          packFile(Assets::getPath(Paths::getPath("images/NOTE_assets.xml", "TEXT")).value()));
    playWholeSong();
    auto lines = skinLines();
    EXPECT_FALSE(lines.empty());
    for (const auto& [line, n] : lines)
        EXPECT_EQ(n, 1) << line;
}

TEST_F(DamagedNoteSheet, ABrokenDescriptionIsTracedOnceOverTheWholeSong) {
    plant("NOTE_assets.png",
          packFile(Assets::getPath(Paths::getPath("images/NOTE_assets.png", "IMAGE")).value()));
    plant("NOTE_assets.xml", "<TextureAtlas><SubTexture name=\"purple0000\" x=");
    playWholeSong();
    int broken = 0;
    for (const auto& line : traces)
        broken += line.find("broken sprite sheet description") != std::string::npos;
    EXPECT_EQ(broken, 1);
}
