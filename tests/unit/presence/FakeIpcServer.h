#pragma once
// A stand-in for the chat client's local socket: accepts one connection at a time, records every frame it
// receives and answers the handshake with READY unless told not to.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeIpcServer {
public:
    struct Frame {
        uint32_t op;
        std::string json;
    };

    FakeIpcServer(const std::string& socketPath, bool answerReady = true);
    ~FakeIpcServer();

    // Wait (up to the timeout) until the server has received n frames / accepted n connections in all.
    bool waitFrames(size_t n, double seconds = 3);
    bool waitConnections(int n, double seconds = 3);
    std::vector<Frame> frames();
    int connections() const { return connections_; }

    // To the connected client, if any.
    void send(uint32_t op, const std::string& payload);
    void sendReady();
    // Closes the current connection from the server's side.
    void dropClient();

    std::atomic<bool> answerReady;

private:
    void run();

    std::string path_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    int client_ = -1;
    std::vector<Frame> frames_;
};

// A fresh folder for sockets, used as XDG_RUNTIME_DIR while the object lives.
class TempRuntimeDir {
public:
    TempRuntimeDir();
    ~TempRuntimeDir();
    std::string path;
    std::string socket(int i = 0) const { return path + "/discord-ipc-" + std::to_string(i); }

private:
    std::string old_;
    bool hadOld_ = false;
};
