// The game's presence statuses, the presence thread, and the whole path to a fake chat client.
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "FakeIpcServer.h"
#include "core/Discord.h"
#include "platform/presence/Presence.h"
#include "platform/util/Json.h"
#include "platform/util/Trace.h"

namespace {

// A backend that sends nothing and keeps what it was given. The presence thread calls it while the
// test reads it, hence the mutex around the recorded data.
class RecordingPresence : public PresenceBackend {
public:
    std::mutex m;
    std::vector<std::string> initialized;
    std::vector<PresenceActivity> sent;
    PresenceHandlers handlers;
    bool readyPending = false;
    int shutdowns = 0;

    void initialize(const std::string& id, PresenceHandlers h) override {
        std::lock_guard<std::mutex> l(m);
        initialized.push_back(id);
        handlers = std::move(h);
        // Ready is only noted here, and the next runCallbacks delivers it, on whichever thread
        // calls that.
        readyPending = true;
    }
    void updatePresence(const PresenceActivity& a) override {
        std::lock_guard<std::mutex> l(m);
        sent.push_back(a);
    }
    void runCallbacks() override {
        // The handler is copied under the lock but called after it is released. It sends the menus
        // status, which comes back through updatePresence and locks the same mutex, so calling it
        // while locked would deadlock. Clearing the flag makes ready fire once per initialize.
        std::function<void()> ready;
        {
            std::lock_guard<std::mutex> l(m);
            if (readyPending) ready = handlers.ready;
            readyPending = false;
        }
        if (ready) ready();
    }
    void shutdown() override {
        std::lock_guard<std::mutex> l(m);
        ++shutdowns;
    }
    size_t sentCount() {
        std::lock_guard<std::mutex> l(m);
        return sent.size();
    }
};

template <typename F> bool waitFor(F cond, double seconds = 3) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, in case the condition came true during the final sleep.
    return cond();
}

// Collects trace lines for as long as it lives. Lines can come from the presence thread, so each
// access takes the lock.
struct TraceCapture {
    std::mutex m;
    std::vector<std::string> lines;
    TraceCapture() {
        setTraceSink([this](const std::string& l) {
            std::lock_guard<std::mutex> lock(m);
            // Keep the message only: "file:line: message".
            auto at = l.find(": ");
            // Cuts at the first colon followed by a space. The colon between file and line has no
            // space after it, so a line such as "a.cpp:12: Error! 4000 : bad" keeps "Error! 4000 :
            // bad" whole.
            lines.push_back(at == std::string::npos ? l : l.substr(at + 2));
        });
    }
    // The sink holds a pointer to this object and must be gone before the object is.
    ~TraceCapture() { setTraceSink(nullptr); }
    bool has(const std::string& s) {
        std::lock_guard<std::mutex> lock(m);
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    }
    size_t count(const std::string& s) {
        std::lock_guard<std::mutex> lock(m);
        return std::count(lines.begin(), lines.end(), s);
    }
};

// Input is in milliseconds and output in whole seconds. With a start, 1700000000123 + 90000 gives
// an end of 1700000090. Without one, the end is the bare 90000 / 1000 = 90. An end of 0 counts as
// no end, and 0 in the result means not set.
TEST(DiscordStatus, TimestampsFollowOnlyTheTwoTimeArguments) {
    const double now = 1700000000123.0;
    struct Case {
        bool hasStart;
        std::optional<double> end;
        int64_t start, endSec;
    } cases[] = {
        {false, std::nullopt, 0, 0}, {true, 90000.0, 1700000000, 1700000090},
        {false, 90000.0, 0, 90},     {true, std::nullopt, 1700000000, 0},
        {true, 0.0, 1700000000, 0},
    };
    for (const auto& c : cases) {
        auto a = DiscordClient::songStatus(c.hasStart, c.end, now);
        EXPECT_EQ(a.startTimestamp, c.start);
        EXPECT_EQ(a.endTimestamp, c.endSec);
    }
}

TEST(DiscordStatus, ChangePresenceAlwaysSendsTheFixedSongTexts) {
    auto rec = std::make_shared<RecordingPresence>();
    Presence::setBackend(rec);
    auto before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Two calls with different arguments must give the same texts and images; only the times may
    // differ.
    DiscordClient::changePresence("Free Play", std::string("anything"), std::string("icon"), true, 90000.0);
    DiscordClient::changePresence("Paused", std::nullopt);
    Presence::setBackend(nullptr);
    ASSERT_EQ(rec->sent.size(), 2u);
    for (const auto& a : rec->sent) {
        EXPECT_EQ(a.details, "EVIL Boyfriend vs Morrik Vizor Uzireza FINAL BATTLE!");
        EXPECT_EQ(a.state, "Vizor Uzireza's Last Show");
        EXPECT_EQ(a.largeImageKey, "cover");
        EXPECT_EQ(a.largeImageText, "The Vornhallow");
        EXPECT_EQ(a.smallImageKey, "dd");
        EXPECT_EQ(a.smallImageText, "Vizor Uzireza");
    }
    EXPECT_GE(rec->sent[0].startTimestamp, before);
    // The start is taken from the system clock in whole seconds, so a few seconds are allowed for
    // a slow run.
    EXPECT_LE(rec->sent[0].startTimestamp, before + 5);
    EXPECT_GE(rec->sent[0].endTimestamp - rec->sent[0].startTimestamp, 89);
    EXPECT_LE(rec->sent[0].endTimestamp - rec->sent[0].startTimestamp, 90);
    EXPECT_EQ(rec->sent[1].startTimestamp, 0);
    EXPECT_EQ(rec->sent[1].endTimestamp, 0);
}

TEST(DiscordThread, StartsOnceSendsTheMenusStatusWhenReadyAndStopsPromptly) {
    auto rec = std::make_shared<RecordingPresence>();
    Presence::setBackend(rec);
    TraceCapture traces;
    DiscordClient::initialize();
    // Must neither start a second thread nor initialize the backend again: the single recorded id
    // and the trace count of 1 below check this.
    DiscordClient::initialize(); // every later title screen
    ASSERT_TRUE(waitFor([&] { return rec->sentCount() == 1; }));
    {
        // The presence thread is still running, so the record is read under its lock. The scope
        // ends before DiscordClient::shutdown, because the backend's own shutdown takes this mutex
        // too.
        std::lock_guard<std::mutex> l(rec->m);
        EXPECT_EQ(rec->initialized, std::vector<std::string>{DiscordClient::applicationId});
        const auto& a = rec->sent[0];
        EXPECT_EQ(a.details, "In the Menus");
        EXPECT_FALSE(a.state.has_value());
        EXPECT_EQ(a.largeImageKey, "cover");
        EXPECT_EQ(a.largeImageText, "Morrikion: Vornhallow");
        EXPECT_FALSE(a.smallImageKey.has_value());
    }
    EXPECT_EQ(traces.count("Discord Client initialized"), 1u);
    // Waited for and not just checked: the status can be recorded before the other thread has
    // written this line.
    EXPECT_TRUE(waitFor([&] { return traces.has("Discord Client started."); }));
    EXPECT_TRUE(traces.has("Discord Client starting..."));

    // The pump sleeps two seconds between runs; shutdown must not wait that out.
    auto t0 = std::chrono::steady_clock::now();
    DiscordClient::shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    // A second shutdown must do nothing, so the backend still counts one.
    DiscordClient::shutdown();
    EXPECT_EQ(rec->shutdowns, 1);

    // Called directly, since the recording backend never raises these two; only the wording of
    // their traces is checked.
    DiscordClient::onError(4000, "bad");
    DiscordClient::onDisconnected(1000, "bye");
    EXPECT_TRUE(traces.has("Error! 4000 : bad"));
    EXPECT_TRUE(traces.has("Disconnected! 1000 : bye"));
    Presence::setBackend(nullptr);
}

// Runs the real backend over a socket. The directory comes first because it sets the environment
// variable that the client searches and gives the server its path; being destroyed in reverse
// order, the server closes before the directory is removed.
TEST(DiscordThread, TalksToTheChatClientEndToEnd) {
    TempRuntimeDir dir;
    FakeIpcServer server(dir.socket(0));
    // With null set, the built-in backend is used instead of a recording one.
    Presence::setBackend(nullptr);
    TraceCapture traces;
    DiscordClient::initialize();
    // handshake, then the menus status sent by the ready handler on the presence thread
    ASSERT_TRUE(server.waitFrames(2, 5));
    auto frames = server.frames();
    // The first frame is the handshake with the application id; later ones carry the status under
    // args and activity.
    EXPECT_EQ(Json::parse(frames[0].json)["client_id"].asString(), DiscordClient::applicationId);
    Dynamic menus = Json::parse(frames[1].json)["args"]["activity"];
    EXPECT_EQ(menus["details"].asString(), "In the Menus");
    EXPECT_EQ(menus["assets"]["large_image"].asString(), "cover");

    // An end time without a start is sent as a bare 90 seconds, and the start field must be
    // absent, not zero.
    DiscordClient::changePresence("Tutorial", std::nullopt, std::nullopt, false, 90000.0);
    ASSERT_TRUE(server.waitFrames(3));
    Dynamic song = Json::parse(server.frames()[2].json)["args"]["activity"];
    EXPECT_EQ(song["state"].asString(), "Vizor Uzireza's Last Show");
    EXPECT_FALSE(song["timestamps"].has("start"));
    EXPECT_EQ(song["timestamps"]["end"].asInt(), 90);

    server.send(2, R"({"code":4000,"message":"Invalid Client ID"})");
    // The pump may be in its two-second sleep when the frame arrives, so the limit is longer than
    // the default.
    EXPECT_TRUE(waitFor([&] { return traces.has("Disconnected! 4000 : Invalid Client ID"); }, 5));
    DiscordClient::shutdown();
}

} // namespace
