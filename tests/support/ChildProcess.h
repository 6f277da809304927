/*
 * Spawns a program with its output sent to files and tracks it by pid and wait status. The
 * constructor builds the environment and starts the child; wait() polls until the child is reaped
 * and stores the status that running(), exitStatus() and termSignal() look at. Output is read from
 * the files on each call, so it must be fetched before the destructor kills a child still unreaped
 * and deletes them.
 */
#pragma once
// A program started by a test, with its stdout and stderr kept apart in files and its environment edited.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    // `env` entries replace (or, with no value, remove) variables of this process's environment.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {}) {
        char dirTemplate[] = "/tmp/morrik-child-XXXXXX";
        dir_ = mkdtemp(dirTemplate) ? dirTemplate : "/tmp";
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            bool replaced = false;
            // The "=" is part of the comparison, so an entry for DISPLAY leaves DISPLAY_X=1 alone.
            for (auto& [name, value] : env)
                if (v.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
            if (!replaced) vars.push_back(v);
        }
        for (auto& [name, value] : env)
            if (value) vars.push_back(name + "=" + *value);
        // These arrays point into the strings of `vars` and `argCopy`, so neither vector may
        // change before the spawn. Both arrays end in a null pointer, as exec requires.
        std::vector<char*> envp, args;
        for (auto& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> argCopy = argv;
        for (auto& a : argCopy)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // args[0] is used as a path, with no search through PATH. After a failure the pid of -1
        // makes wait() return false at once.
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            // SIGKILL can't be caught, so this blocking wait ends; it also reaps the child.
            waitpid(pid_, nullptr, 0);
        }
        std::remove((dir_ + "/out").c_str());
        std::remove((dir_ + "/err").c_str());
        rmdir(dir_.c_str());
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Stays true for a child that has ended until wait() reaps it. The pid check also keeps kill()
    // from getting -1, which would signal every process it may reach.
    bool running() const { return pid_ > 0 && !status_; }
    void signal(int sig) {
        if (running()) ::kill(pid_, sig);
    }
    // Waits for the end, at most `limit`; true when it ended.
    bool wait(std::chrono::milliseconds limit = std::chrono::hours(1)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (running()) {
            int st = 0;
            // Polled before the deadline is checked, so even a limit of zero notices a child that
            // has already ended.
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                status_ = st;
                break;
            }
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status_.has_value();
    }
    // -1 unless it exited normally.
    int exitStatus() const { return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1; }
    int termSignal() const { return status_ && WIFSIGNALED(*status_) ? WTERMSIG(*status_) : 0; }
    std::string out() const { return read(dir_ + "/out"); }
    std::string err() const { return read(dir_ + "/err"); }
    std::string folder() const { return dir_; }

private:
    static std::string read(const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string dir_;
    pid_t pid_ = -1;
    // The raw status from waitpid, empty until the child is reaped.
    std::optional<int> status_;
};
