// The save overlay on a temporary folder: the suggested name, complete, cancel, the overwrite question and
// the error paths, each reported one frame after the answer.
#include "UiFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/input/FlxKey.h"
#include "platform/ui/FileReference.h"
#include "platform/ui/FileSaveDialog.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// shows that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FileReferenceName, SuggestedNamesBecomePlainFileNames) {
    // Both kinds of slash cut off folders, control characters become underscores, and names that
    // leave nothing usable, such as ".." or a trailing slash, give an empty string. One literal is
    // split after \x01 because the b that follows would count as another hex digit.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"test.json", "test.json"},
        {"../a/b.json", "b.json"},
        {"C:\\x\\y.json", "y.json"},
        {"/etc/passwd", "passwd"},
        {"a\x01"
         "b\n.json",
         "a_b_.json"},
        {"", ""},
        {"..", ""},
        {"dir/..", ""},
        {"dir/", ""},
        {".", ""},
        {"events.json", "events.json"},
    };
    for (auto& c : cases)
        EXPECT_EQ(FileReference::safeFileName(c.in), c.out) << c.in;
    // The explicit length keeps the zero byte, at which a plain C string would end.
    EXPECT_EQ(FileReference::safeFileName(std::string("a\0b", 3)), "a_b");
}

// Gives a test an empty folder that is also the working folder, since that is where the dialog
// suggests to save, and one FileReference whose events are gathered in heard.
struct SaveDialogTest : UiTest {
    fs::path dir, old;
    std::shared_ptr<FileReference> file = std::make_shared<FileReference>();
    std::vector<std::string> heard;

    void SetUp() override {
        UiTest::SetUp();
        old = fs::current_path();
        // Process id and test name keep runs at the same time out of each other's folder; the
        // remove_all below clears what an aborted run under the same name left.
        dir = fs::temp_directory_path() / ("ui-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        for (const char* t : {Event::COMPLETE, Event::CANCEL, IOErrorEvent::IO_ERROR})
            file->addEventListener(t, [this](const Event& e) {
                // Noted before the listeners go. As they are gone after the first event, a test
                // that waits for a second one has to add its own.
                heard.push_back(e.type);
                // As the editors do: every handler drops all three listeners.
                for (const char* u : {Event::COMPLETE, Event::CANCEL, IOErrorEvent::IO_ERROR})
                    file->removeEventListener(u);
            });
    }
    void TearDown() override {
        // Step out of the folder before deleting it, and restore the process-wide working folder
        // for later tests.
        fs::current_path(old);
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    // The dialog is there one frame after save, as the sub-state of the screen. A failed EXPECT
    // does not end the test, which is why some callers assert the returned pointer.
    std::shared_ptr<FileSaveDialog> open(const std::string& data, const std::string& name) {
        file->save(data, name);
        frame();
        auto d = file->dialog();
        EXPECT_TRUE(d && screen->subState == d);
        return d;
    }
    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, so names are sorted to be comparable. Subfolders are
        // listed by name but not entered.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveDialogTest, OkWritesTheFileAndReportsCompleteOnALaterFrame) {
    auto d = open("{\n\t\"song\": 1\n}", "../../Bopeebo.json");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pathField->text, (dir / "Bopeebo.json").string()) << "the working folder and a plain name";
    EXPECT_TRUE(d->pathField->hasFocus());
    tap(FlxKey::ENTER);
    // The answer frame wrote the file; the event came in the frame after it.
    EXPECT_EQ(heard, std::vector<std::string>{"complete"});
    EXPECT_EQ(slurp(dir / "Bopeebo.json"), "{\n\t\"song\": 1\n}");
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Bopeebo.json"}) << "no temporary file left";
    frame();
    EXPECT_FALSE(screen->subState);
    EXPECT_FALSE(file->hasEventListener(Event::COMPLETE));
}

TEST_F(SaveDialogTest, EventsWaitForTheFrameAfterTheAnswer) {
    auto d = open("x", "a.json");
    // Called directly, with no frame in between, to separate the answer from its event.
    d->confirm();
    EXPECT_TRUE(heard.empty());
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"complete"});
}

TEST_F(SaveDialogTest, CancelWritesNothing) {
    auto d = open("data", "chart.json");
    click(d->cancelButton->x + 5, d->cancelButton->y + 5);
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(filesHere().empty());
    // ESCAPE does the same.
    heard.clear();
    file->addEventListener(Event::CANCEL, [this](const Event& e) { heard.push_back(e.type); });
    open("data", "chart.json");
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(heard, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(filesHere().empty());
}

TEST_F(SaveDialogTest, AnExistingFileIsReplacedOnlyAfterYes) {
    { std::ofstream(dir / "old.json") << "before"; }
    auto d = open("after", "old.json");
    d->confirm();
    EXPECT_EQ(d->stage(), FileSaveDialog::Stage::AskOverwrite);
    frame();
    // Asking is not an answer: a frame with the question open brings no event.
    EXPECT_TRUE(heard.empty());
    d->answerOverwrite(false);
    EXPECT_EQ(d->stage(), FileSaveDialog::Stage::Editing);
    EXPECT_EQ(slurp(dir / "old.json"), "before");
    // Another name in the field, then the original again and Yes.
    d->confirm();
    click(d->yesButton->x + 5, d->yesButton->y + 5);
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"complete"});
    EXPECT_EQ(slurp(dir / "old.json"), "after");
}

TEST_F(SaveDialogTest, ASymlinkIsReplacedNotFollowed) {
    fs::create_directories(dir / "elsewhere");
    { std::ofstream(dir / "elsewhere" / "target.txt") << "keep"; }
    fs::create_symlink(dir / "elsewhere" / "target.txt", dir / "link.json");
    auto d = open("new", "link.json");
    d->confirm();
    d->answerOverwrite(true);
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"complete"});
    EXPECT_EQ(slurp(dir / "elsewhere" / "target.txt"), "keep");
    // Writing through the link would have changed target.txt and left link.json a link. Instead a
    // regular file takes over the name.
    EXPECT_FALSE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(slurp(dir / "link.json"), "new");
}

TEST_F(SaveDialogTest, WriteFailuresReportIoErrorAndStayOnScreen) {
    { std::ofstream(dir / "plainfile") << "x"; }
    fs::create_directories(dir / "folder");
    fs::create_directories(dir / "locked");
    // Read and execute without write lets the folder be listed but nothing be created in it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::string path;
        const char* what;
    };
    std::vector<Case> cases{
        {(dir / "missing" / "a.json").string(), "a folder that does not exist"},
        {(dir / "plainfile" / "a.json").string(), "a file used as a folder"},
        {(dir / "folder").string(), "a folder as the file"},
        {(dir / "").string(), "no file name"},
        {"", "an empty path"},
    };
    // The superuser writes into read-only folders anyway.
    if (::geteuid() != 0)
        cases.push_back({(dir / "locked" / "a.json").string(), "a folder without write access"});
    for (auto& c : cases) {
        heard.clear();
        // Added again for each case, in place of the listeners from SetUp and from the round
        // before; the single entry expected in heard rests on one listener per type.
        for (const char* t : {Event::COMPLETE, Event::CANCEL, IOErrorEvent::IO_ERROR})
            file->addEventListener(t, [this](const Event& e) { heard.push_back(e.type + ": " + e.text); });
        auto d = open("data", "a.json");
        ASSERT_TRUE(d);
        d->pathField->text = c.path;
        d->confirm();
        frame();
        ASSERT_EQ(heard.size(), 1u) << c.what;
        // rfind from position 0 is a prefix test; the message after the prefix is left open.
        EXPECT_EQ(heard[0].rfind("ioError: ", 0), 0u) << c.what << " " << heard[0];
        EXPECT_EQ(d->stage(), FileSaveDialog::Stage::Failed) << c.what;
        EXPECT_TRUE(screen->subState) << "the notice stays until dismissed";
        tap(FlxKey::ESCAPE);
        frame();
        EXPECT_FALSE(screen->subState) << c.what;
    }
    // These are the entries made above; a written file or a leftover temporary one would show as
    // an extra name.
    std::vector<std::string> expected{"folder", "locked", "plainfile"};
    EXPECT_EQ(filesHere(), expected) << "nothing written anywhere";
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
    // Write access comes back before TearDown removes the folder.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(slurp(dir / "plainfile"), "x");
}

TEST_F(SaveDialogTest, TheScreenBelowGetsNoInputWhileTheDialogIsOpen) {
    int screenUpdates = 0;
    struct Counter : FlxBasic {
        int* n;
        explicit Counter(int* n) : n(n) {}
        void update(double) override { ++*n; }
    };
    screen->add(std::make_shared<Counter>(&screenUpdates));
    auto d = open("x", "a.json");
    // Taken after open, which itself runs a frame.
    int before = screenUpdates;
    type("zz");
    frame(3);
    EXPECT_EQ(screenUpdates, before);
    // The letters land at the end of the suggested text, so the field had the focus and the caret
    // stood after the name.
    EXPECT_EQ(d->pathField->text, (dir / "a.jsonzz").string());
}

} // namespace
