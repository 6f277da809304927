// The local IPC presence client against a fake chat client.
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "FakeIpcServer.h"
#include "platform/presence/IpcPresence.h"
#include "platform/util/Json.h"
#include "platform/util/Trace.h"

namespace {

// The handlers capture this, so a Recorder has to outlive the client that holds them. Errors and
// disconnects keep their order of arrival, which the tests rely on when they index them.
struct Recorder {
    std::mutex m;
    int readies = 0;
    std::vector<std::pair<int, std::string>> errors, disconnects;
    PresenceHandlers handlers() {
        return {[this] {
                    std::lock_guard<std::mutex> l(m);
                    ++readies;
                },
                [this](int c, const std::string& s) {
                    std::lock_guard<std::mutex> l(m);
                    errors.emplace_back(c, s);
                },
                [this](int c, const std::string& s) {
                    std::lock_guard<std::mutex> l(m);
                    disconnects.emplace_back(c, s);
                }};
    }
};

// Pumps the client's callbacks until cond holds.
template <typename F> bool pumpUntil(IpcPresence& client, F cond, double seconds = 3) {
    // The deadline uses the steady clock, so a change of the wall clock cannot shorten or stretch
    // the wait. The condition is tested right after each pump on the calling thread, and running
    // out of time gives false rather than a test failure, which is why callers wrap this in
    // ASSERT_TRUE.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        client.runCallbacks();
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

PresenceActivity fullActivity() {
    PresenceActivity a;
    a.details = "Details";
    a.state = "State";
    a.largeImageKey = "cover";
    a.largeImageText = "Large";
    a.smallImageKey = "dd";
    a.smallImageText = "Small";
    a.startTimestamp = 1700000000;
    a.endTimestamp = 1700000090;
    return a;
}

// Member order matters: the runtime folder exists before the client is built, and the client is
// destroyed before the recorder its handlers point to. TearDown stops the client while all three
// are still alive, though a server local to the test body is gone by then.
class PresenceIpc : public ::testing::Test {
protected:
    TempRuntimeDir dir;
    Recorder rec;
    // Retry waits between 0.02 and 0.1 s let several reconnects fit into the 3 s limits used by
    // the waits.
    IpcPresence client{IpcPresence::Options{0.02, 0.1}};
    void TearDown() override { client.shutdown(); }
};

TEST_F(PresenceIpc, HandshakesThenSendsTheActivityOnceReady) {
    FakeIpcServer server(dir.socket(0), /*answerReady=*/false);
    // Set before initialize, so the client has to keep the activity and send it itself when READY
    // arrives.
    client.updatePresence(fullActivity()); // before the connection is ready
    client.initialize("424242", rec.handlers());
    // An assertion rather than an expectation, because the next line indexes the first frame.
    ASSERT_TRUE(server.waitFrames(1));
    auto hello = server.frames()[0];
    EXPECT_EQ(hello.op, 0u);
    Dynamic h = Json::parse(hello.json);
    EXPECT_EQ(h["v"].asInt(), 1);
    EXPECT_EQ(h["client_id"].asString(), "424242");

    // Nothing but the handshake goes out before READY.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.frames().size(), 1u);
    server.sendReady();
    // Readiness reaches the recorder through runCallbacks, so this wait must pump; the server's
    // own waits need no pumping.
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 1; }));
    ASSERT_TRUE(server.waitFrames(2));
    auto f = server.frames()[1];
    EXPECT_EQ(f.op, 1u);
    Dynamic cmd = Json::parse(f.json);
    EXPECT_EQ(cmd["cmd"].asString(), "SET_ACTIVITY");
    EXPECT_FALSE(cmd["nonce"].asString().empty());
    EXPECT_EQ(cmd["args"]["pid"].asInt(), static_cast<int>(::getpid()));
    Dynamic act = cmd["args"]["activity"];
    EXPECT_EQ(act["details"].asString(), "Details");
    EXPECT_EQ(act["state"].asString(), "State");
    EXPECT_EQ(act["timestamps"]["start"].asFloat(), 1700000000.0);
    EXPECT_EQ(act["timestamps"]["end"].asFloat(), 1700000090.0);
    EXPECT_EQ(act["assets"]["large_image"].asString(), "cover");
    EXPECT_EQ(act["assets"]["large_text"].asString(), "Large");
    EXPECT_EQ(act["assets"]["small_image"].asString(), "dd");
    EXPECT_EQ(act["assets"]["small_text"].asString(), "Small");

    // A later update goes out at once, with a new nonce.
    PresenceActivity menus;
    menus.details = "In the Menus";
    client.updatePresence(menus);
    ASSERT_TRUE(server.waitFrames(3));
    Dynamic next = Json::parse(server.frames()[2].json);
    // Nonces only have to differ between commands; their form is left open.
    EXPECT_NE(next["nonce"].asString(), cmd["nonce"].asString());
    EXPECT_EQ(next["args"]["activity"]["details"].asString(), "In the Menus");
}

// Builds the command text directly, so no socket or connection is involved.
TEST(PresenceCommand, LeavesOutUnsetTextsAndZeroTimestamps) {
    PresenceActivity a;
    a.details = "In the Menus";
    a.state = "";
    a.largeImageKey = "cover";
    Dynamic cmd = Json::parse(IpcPresence::activityCommand(a, 7, "1"));
    Dynamic act = cmd["args"]["activity"];
    // An empty text counts as unset: the key is missing altogether rather than present with an
    // empty value.
    EXPECT_FALSE(act.has("state"));
    EXPECT_FALSE(act.has("timestamps"));
    EXPECT_EQ(act["assets"].recordPtr()->keys(), std::vector<std::string>{"large_image"});

    // Only the end set: "ends in 90 s" with no start.
    a.endTimestamp = 90;
    act = Json::parse(IpcPresence::activityCommand(a, 7, "2"))["args"]["activity"];
    EXPECT_FALSE(act["timestamps"].has("start"));
    EXPECT_EQ(act["timestamps"]["end"].asInt(), 90);
}

TEST_F(PresenceIpc, CloseAndDropReportDisconnectsAndReconnectWithTheLatestActivity) {
    FakeIpcServer server(dir.socket(3)); // not the first socket name: the client must look further
    client.initialize("1", rec.handlers());
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 1; }));
    client.updatePresence(fullActivity());
    ASSERT_TRUE(server.waitFrames(2));

    // Opcode 2 closes the connection with a reason; its code and message must reach the disconnect
    // handler unchanged.
    server.send(2, R"({"code":4000,"message":"Invalid Client ID"})");
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.disconnects.size() == 1; }));
    EXPECT_EQ(rec.disconnects[0], std::make_pair(4000, std::string("Invalid Client ID")));
    // The count is a running total, so 2 means the first connection plus one reconnect.
    ASSERT_TRUE(server.waitConnections(2));
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 2; }));
    // handshake, activity, handshake, the same activity again
    ASSERT_TRUE(server.waitFrames(4));
    auto frames = server.frames();
    EXPECT_EQ(frames[2].op, 0u);
    EXPECT_EQ(Json::parse(frames[3].json)["args"]["activity"]["details"].asString(), "Details");

    // The server going away without a word is a disconnect too.
    server.dropClient();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.disconnects.size() == 2; }));
    // No close frame came, so there is no code to pass on and the handler gets 0.
    EXPECT_EQ(rec.disconnects[1].first, 0);
    ASSERT_TRUE(server.waitConnections(3));
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 3; }));
    EXPECT_TRUE(rec.errors.empty());
}

TEST_F(PresenceIpc, ErrorsPingsAndBadFrames) {
    FakeIpcServer server(dir.socket(0));
    client.initialize("1", rec.handlers());
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 1; }));

    // An ERROR response keeps the connection.
    server.send(
        1, R"({"cmd":"SET_ACTIVITY","evt":"ERROR","data":{"code":4002,"message":"bad args"},"nonce":"1"})");
    // The error goes to its own handler. That the connection survived is proved further down,
    // where the connection count is still 1.
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.errors.size() == 1; }));
    EXPECT_EQ(rec.errors[0], std::make_pair(4002, std::string("bad args")));

    // PING is answered with PONG carrying the same payload.
    server.send(3, R"({"x":1})");
    // No activity was set in this test, so frame 0 is the handshake and frame 1 has to be the
    // PONG.
    ASSERT_TRUE(server.waitFrames(2));
    EXPECT_EQ(server.frames()[1].op, 4u);
    EXPECT_EQ(server.frames()[1].json, R"({"x":1})");
    EXPECT_EQ(server.connections(), 1);

    // A frame over the cap, then garbage: each drops the connection and the client comes back.
    std::string big(IpcPresence::MAX_FRAME + 1, ' ');
    // One byte more than MAX_FRAME, the smallest size that must be refused.
    server.send(1, big);
    ASSERT_TRUE(server.waitConnections(2));
    // Waits for the new connection to be ready before the next bad frame, so that the garbage
    // tests an established connection and not a handshake.
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 2; }));
    server.send(1, "{not json");
    ASSERT_TRUE(server.waitConnections(3));
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.readies == 3; }));
}

TEST(PresenceFrames, WritingToAClosedPeerFailsWithoutASignal) {
    // Under the default SIGPIPE action a plain write here would end the test process.
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    ::close(sv[1]);
    // With the peer closed the write must report failure by its return value. The descriptor still
    // belongs to the test, which closes it afterwards.
    EXPECT_FALSE(IpcPresence::writeFrame(sv[0], IpcPresence::PONG, "{}"));
    ::close(sv[0]);
}

TEST_F(PresenceIpc, QuietWithoutAClientAndStartsAndStopsOnce) {
    std::vector<std::string> lines;
    std::mutex m;
    // The sink refers to two locals, so it has to be removed before they go out of scope. The lock
    // covers lines traced from another thread.
    setTraceSink([&](const std::string& l) {
        std::lock_guard<std::mutex> lock(m);
        lines.push_back(l);
    });
    client.initialize("1", rec.handlers());
    client.initialize("1", rec.handlers());                      // absorbed
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // several retries at 0.02 .. 0.1 s
    auto t0 = std::chrono::steady_clock::now();
    // Stopping comes before the sink is removed and the lines are read, so no retry is still
    // tracing then.
    client.shutdown();
    client.shutdown();
    auto took = std::chrono::steady_clock::now() - t0;
    setTraceSink(nullptr);
    // With waits of at most 0.1 s, 400 ms leaves room for several failed attempts, yet together
    // they may write only one line.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_LT(took, std::chrono::seconds(1));

    // A client that starts listening later is found after a restart.
    FakeIpcServer server(dir.socket(0));
    client.initialize("1", rec.handlers());
    EXPECT_TRUE(pumpUntil(client, [&] { return rec.readies == 1; }));
    // One connection also shows that the repeated initialize and shutdown calls left no second
    // worker connecting.
    EXPECT_EQ(server.connections(), 1);
}

TEST(PresencePaths, RuntimeFolderFirstThenTheSandboxedInstalls) {
    // Must exist before the paths are asked for, since it sets the XDG_RUNTIME_DIR they start
    // from.
    TempRuntimeDir dir;
    auto paths = IpcPresence::candidatePaths();
    // Three folders with ten socket names each, so indexes 0, 10 and 20 are where each folder
    // begins.
    ASSERT_EQ(paths.size(), 30u);
    EXPECT_EQ(paths[0], dir.path + "/discord-ipc-0");
    EXPECT_EQ(paths[9], dir.path + "/discord-ipc-9");
    EXPECT_EQ(paths[10], dir.path + "/app/com.discordapp.Discord/discord-ipc-0");
    EXPECT_EQ(paths[20], dir.path + "/snap.discord/discord-ipc-0");
}

} // namespace
