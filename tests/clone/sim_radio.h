// The simulated radio for the transfer tests: eep-sim started unpaced on a
// memory file in a directory of its own, with its request log.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image/layout.h"

namespace test {

class SimRadio {
public:
    std::string dir, image_path, log_path, device;

    // Starts eep-sim with args; memory, when given, is its memory file.
    explicit SimRadio(std::vector<std::string> args, const image::Image* memory = nullptr)
    {
        std::string base = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        std::string templ = base + "/eep-sim-test-XXXXXX";
        if (::mkdtemp(templ.data())) dir = templ;
        image_path = dir + "/radio.img";
        log_path = dir + "/requests.log";
        if (memory) {
            std::ofstream out(image_path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(memory->data()), static_cast<std::streamsize>(memory->size()));
        }
        std::vector<std::string> all = {EEP_BINARY_DIR "/eep-sim", "--no-pace", "--image", image_path,
                                        "--log", log_path};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        char c;
        while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') device += c;
        ::close(out[0]);
    }
    ~SimRadio()
    {
        stop();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    bool running() const { return pid_ > 0 && !device.empty(); }

    // Ends the radio; its memory file is complete afterwards.
    void stop()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // The requests so far, "R 010" or "W 7F8".
    std::vector<std::string> requests() const
    {
        std::ifstream in(log_path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // The requests once the radio has logged at least `least` and no more
    // came for a while (up to 5 s): a transfer that ends without waiting for
    // its last answer may be done before the radio has read its last request.
    std::vector<std::string> settled_requests(std::size_t least) const
    {
        std::vector<std::string> seen = requests();
        int still = 0;
        for (int i = 0; i < 500 && (seen.size() < least || still < 10); ++i) {
            ::usleep(10000);
            std::vector<std::string> now = requests();
            still = now.size() == seen.size() ? still + 1 : 0;
            seen = std::move(now);
        }
        return seen;
    }

    image::Image memory() const
    {
        image::Image m{};
        std::ifstream in(image_path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() == m.size()) std::copy(bytes.begin(), bytes.end(), m.begin());
        return m;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace test
