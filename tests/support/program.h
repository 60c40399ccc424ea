// Runs one of the built programs as a child process with its own
// environment, collecting what it prints and how it ends.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace test {

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// A running child with its standard output and error on pipes.
class Program {
public:
    // path is run with args; env entries are added to (or replace) the
    // test's own environment. Its standard input is the file input.
    Program(const std::string& path, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env = {}, const std::string& input = "/dev/null")
    {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            std::string kv = *e;
            std::size_t eq = kv.find('=');
            if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        for (const auto& [k, v] : env) all[k] = v;
        std::vector<std::string> envs;
        for (const auto& [k, v] : all) envs.push_back(k + "=" + v);
        std::vector<char*> envp, argv;
        for (auto& s : envs) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> a = {path};
        a.insert(a.end(), args.begin(), args.end());
        args_ = a;
        for (auto& s : args_) argv.push_back(s.data());
        argv.push_back(nullptr);

        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, err[1], 2);
        if (posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        ::close(err[1]);
        out_fd_ = out[0];
        err_fd_ = err[0];
    }
    ~Program()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_fd_ >= 0) ::close(out_fd_);
        if (err_fd_ >= 0) ::close(err_fd_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int sig) const { ::kill(pid_, sig); }

    // Reads what the child printed so far (waiting up to ms for more).
    void pump(int ms)
    {
        pollfd p[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
        if (::poll(p, 2, ms) <= 0) return;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n > 0) (i == 0 ? result_.out : result_.err).append(buf, static_cast<std::size_t>(n));
            if (n == 0) {
                ::close(p[i].fd);
                (i == 0 ? out_fd_ : err_fd_) = -1;
            }
        }
    }
    // Pumps until the standard error holds text; false after timeout_ms.
    bool wait_err(const std::string& text, int timeout_ms = 20000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (result_.err.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end || (out_fd_ < 0 && err_fd_ < 0)) return false;
            pump(50);
        }
        return true;
    }
    // Waits for the end of the child (killing it after timeout_ms).
    Outcome finish(int timeout_ms = 60000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while ((out_fd_ >= 0 || err_fd_ >= 0) && std::chrono::steady_clock::now() < end) pump(50);
        int st = 0;
        if (pid_ > 0) {
            if (out_fd_ >= 0 || err_fd_ >= 0) ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &st, 0);
            pid_ = -1;
            result_.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        return result_;
    }

private:
    std::vector<std::string> args_;
    pid_t pid_ = -1;
    int out_fd_ = -1, err_fd_ = -1;
    Outcome result_;
};

// Runs the program to its end.
inline Outcome run_program(const std::string& path, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env = {}, const std::string& input = "/dev/null")
{
    Program p(path, args, env, input);
    return p.finish();
}

}  // namespace test
