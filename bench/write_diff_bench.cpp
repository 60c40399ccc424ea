// What eep write --diff saves on the wire: against eep-sim paced at 9600
// bit/s with all 244 channels in use, a full read, a full write, and eep
// write --diff with 1 and with 20 channels changed, each also with
// --verify. Each time is printed against the full read + full write of the
// same run (and, with --verify, against read + write + read), with the
// requests the radio got. Every case starts from a radio holding the same
// memory.
//   cmake --build build --target write_diff_bench eep eep-sim && build/write_diff_bench
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <time.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "channel/document.h"
#include "channel/record.h"
#include "file/eep_file.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/paths.h"
#include "text/format.h"
#include "ui/panels.h"

namespace {

double now_seconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool write_file(const std::string& path, std::string_view bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) ::close(fd);
    return ok;
}

// Channel n of the radio's table; shifted, the same channel 1 MHz up.
std::string record(int n, bool shifted)
{
    channel::Fields f;
    f.freq = text::format("%03d.%d0", 401 + (n + (shifted ? 1 : 0)) % 98, n % 10);
    f.ctcss_select = 1 + n % 3;
    return channel::merge_channel(n, f);
}

// The table with the channels of changed shifted.
channel::Document table(const std::vector<int>& changed)
{
    channel::Document d;
    for (int n = 0; n < channel::CHANNELS; ++n) d.channels[static_cast<std::size_t>(n)] = record(n, false);
    for (int n : changed) d.channels[static_cast<std::size_t>(n)] = record(n, true);
    return d;
}

// One simulated radio, paced, on a fresh copy of memory, logging requests.
struct Sim {
    pid_t pid = -1;
    std::string device, log;
};

Sim start_sim(const std::string& dir, const image::Image& memory)
{
    Sim sim;
    std::string img = dir + "/radio.img";
    sim.log = dir + "/requests.log";
    ::unlink(sim.log.c_str());
    if (!write_file(img, {reinterpret_cast<const char*>(memory.data()), memory.size()})) return sim;
    int out[2];
    if (::pipe(out) != 0) return sim;
    sim.pid = ::fork();
    if (sim.pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::string bin = program::program_dir + "eep-sim";
        ::execl(bin.c_str(), bin.c_str(), "--image", img.c_str(), "--log", sim.log.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') sim.device += c;
    ::close(out[0]);
    return sim;
}

void stop_sim(Sim& sim)
{
    ::kill(sim.pid, SIGTERM);
    int status = 0;
    ::waitpid(sim.pid, &status, 0);
}

int lines_of(const std::string& path)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
}

struct Timed {
    double wall = 0;
    int status = -1;
    int requests = 0, writes = 0;
};

// eep args (the port added) against a fresh radio, its standard error in log.
Timed run_eep(const std::string& dir, const image::Image& memory, std::vector<std::string> args,
              const std::string& log)
{
    Timed t;
    Sim sim = start_sim(dir, memory);
    if (sim.device.empty()) return t;
    std::vector<std::string> all = {program::program_dir + "eep", args[0], "--port", sim.device};
    all.insert(all.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    double t0 = now_seconds();
    pid_t pid = ::fork();
    if (pid == 0) {
        int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    t.wall = now_seconds() - t0;
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    stop_sim(sim);
    t.requests = lines_of(sim.log);
    std::ifstream in(sim.log);
    for (std::string l; std::getline(in, l);) t.writes += !l.empty() && l[0] == 'W';
    return t;
}

void report(const char* what, const Timed& t, const std::string& against, double base, const std::string& log)
{
    std::printf("%-28s wall %7.3f s  %4d requests (%3d writes)  = %.3f x %s%s\n", what, t.wall, t.requests, t.writes,
                t.wall / base, against.c_str(), t.status == 0 ? "" : ("  [failed, see " + log + "]").c_str());
}

}  // namespace

int main(int, char** argv)
{
    program::find_program_dir(argv[0]);
    std::string dir = "/tmp/eep-diff-bench-XXXXXX";
    if (!::mkdtemp(dir.data())) return 1;
    ::setenv("EEP_DUMP_DIR", dir.c_str(), 1);
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    ::setenv("EEP_HOME", dir.c_str(), 1);

    channel::Document radio = table({});
    image::Image memory = image::build_write_image(radio);
    memory[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    // Twenty channels spread over the table; one of them alone.
    std::vector<int> twenty;
    for (int k = 0; k < 20; ++k) twenty.push_back(k * 12 + 3);
    std::string full = dir + "/full.eep", one = dir + "/one.eep", many = dir + "/twenty.eep";
    if (!write_file(full, file::eep_text(radio)) || !write_file(one, file::eep_text(table({120}))) ||
        !write_file(many, file::eep_text(table(twenty))))
        return 1;

    std::string log = dir + "/eep.log";
    Timed read = run_eep(dir, memory, {"read", dir + "/out.eep"}, log);
    Timed write = run_eep(dir, memory, {"write", one}, log);
    double rw = read.wall + write.wall, rwr = rw + read.wall;
    std::printf("244 channels in use, eep-sim paced at 9600 bit/s; read + write = %.3f s, read + write + read = %.3f s\n",
                rw, rwr);
    report("full read", read, "(read+write)", rw, log);
    report("full write", write, "(read+write)", rw, log);
    report("full write --verify", run_eep(dir, memory, {"write", "--verify", one}, log), "(read+write+read)", rwr, log);
    struct Case {
        const char* name;
        std::string file;
        bool verify;
    } cases[] = {
        {"write --diff, 1 changed", one, false},
        {"write --diff --verify, 1", one, true},
        {"write --diff, 20 changed", many, false},
        {"write --diff --verify, 20", many, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"write", "--diff", "--yes"};
        if (c.verify) args.push_back("--verify");
        args.push_back(c.file);
        report(c.name, run_eep(dir, memory, args, log), c.verify ? "(read+write+read)" : "(read+write)",
               c.verify ? rwr : rw, log);
    }
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
