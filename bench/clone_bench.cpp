// Reads and writes a radio with all 244 channels in use through the real
// serial code against eep-sim paced at 9600 bit/s, and compares the wall
// time with what the line itself needs. Then the fleet: eep write, and eep
// write --verify, on one radio, and on 1, 4 and 8 radios at once in one
// process, with the wall time of each against the single radio's and the
// processor time of eep.
//   cmake --build build --target clone_bench eep eep-sim && build/clone_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <time.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "channel/document.h"
#include "channel/record.h"
#include "dialogs/radio_transfers.h"
#include "file/eep_file.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/paths.h"
#include "text/format.h"
#include "ui/headless_terminal.h"
#include "ui/panels.h"

namespace {

// A script terminal with a keyboard descriptor that never turns readable,
// so that the transfer waits in poll() as it does on a real terminal.
class QuietKeyboard : public ui::HeadlessTerminal {
public:
    QuietKeyboard()
    {
        if (::pipe(pipe_) != 0) pipe_[0] = pipe_[1] = -1;
    }
    ~QuietKeyboard() override
    {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    os::Waitable input_waitable() const override { return pipe_[0]; }

private:
    int pipe_[2];
};

double now_seconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double cpu_seconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

channel::Document filled_table()
{
    channel::Document d;
    for (int n = 0; n < channel::CHANNELS; ++n) {
        channel::Fields f;
        f.freq = text::format("%03d.%d0", 401 + n % 98, n % 10);
        f.ctcss_select = 1 + n % 3;
        d.channels[static_cast<std::size_t>(n)] = channel::merge_channel(n, f);
    }
    return d;
}

struct Run {
    double wall = 0, cpu = 0;
    bool panel = false;
    int pages = 0;
};

template <typename Transfer>
Run measure(Transfer transfer, QuietKeyboard& term)
{
    term.waits.clear();
    term.push(ui::key::ENTER);
    double cpu0 = cpu_seconds();
    double t0 = now_seconds();
    dialogs::TransferResult result = transfer();
    Run r;
    r.pages = result.sent;
    r.wall = now_seconds() - t0;
    r.cpu = cpu_seconds() - cpu0;
    r.panel = term.waits.size() > 1;
    return r;
}

void report(const char* what, const Run& r, int pages, int bytes_per_page)
{
    long bytes = static_cast<long>(pages) * bytes_per_page;
    double floor = static_cast<double>(bytes) * 11.0 / 9600.0;
    std::printf("%-5s %3d pages %5ld bytes  wall %7.3f s  floor %7.3f s  wall/floor %.4f  "
                "cpu %.3f s = %.2f%% of wall%s\n",
                what, pages, bytes, r.wall, floor, r.wall / floor, r.cpu, 100.0 * r.cpu / r.wall,
                r.panel ? "  [a panel was shown]" : "");
}

// One simulated radio: its process and its device.
struct Sim {
    pid_t pid = -1;
    std::string device;
};

Sim start_sim(const std::string& image_path)
{
    Sim sim;
    int out[2];
    if (::pipe(out) != 0) return sim;
    sim.pid = ::fork();
    if (sim.pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::string bin = program::program_dir + "eep-sim";
        ::execl(bin.c_str(), bin.c_str(), "--image", image_path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') sim.device += c;
    ::close(out[0]);
    return sim;
}

double seconds_of(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The processor time the simulated radio used, once it has stopped.
double stop_sim(Sim& sim)
{
    ::kill(sim.pid, SIGTERM);
    int status = 0;
    rusage u{};
    ::wait4(sim.pid, &status, 0, &u);
    return seconds_of(u);
}

bool write_file(const std::string& path, std::string_view bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) ::close(fd);
    return ok;
}

// eep run to its end with its standard error in log: the wall time and the
// processor time of eep and every process it waited for.
struct Timed {
    double wall = 0, cpu = 0;
    int status = -1;
};

Timed run_eep(const std::vector<std::string>& args, const std::string& log)
{
    std::string bin = program::program_dir + "eep";
    std::vector<std::string> all = {bin};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Timed t;
    double t0 = now_seconds();
    pid_t pid = ::fork();
    if (pid == 0) {
        int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage u{};
    ::wait4(pid, &status, 0, &u);
    t.wall = now_seconds() - t0;
    t.cpu = seconds_of(u);
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return t;
}

void report_fleet(const char* what, int radios, const Timed& t, double single_wall, const std::string& log)
{
    std::printf("%-6s %d radio%s  wall %7.3f s = %.3f x one  eep cpu %.3f s = %.2f%% of one core%s\n", what,
                radios, radios == 1 ? " " : "s", t.wall, t.wall / single_wall, t.cpu, 100.0 * t.cpu / t.wall,
                t.status == 0 ? "" : ("  [failed, see " + log + "]").c_str());
}

}  // namespace

int main(int, char** argv)
{
    program::find_program_dir(argv[0]);
    std::string dir = "/tmp/eep-bench-XXXXXX";
    if (!::mkdtemp(dir.data())) return 1;
    ::setenv("EEP_DUMP_DIR", dir.c_str(), 1);
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);  // its image backups too stay in the scratch folder
    ::setenv("EEP_HOME", dir.c_str(), 1);

    const channel::Document table = filled_table();
    image::Image memory = image::build_write_image(table);
    memory[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    std::string table_path = dir + "/table.eep";
    if (!write_file(table_path, file::eep_text(table))) return 1;
    std::string_view image_bytes(reinterpret_cast<const char*>(memory.data()), memory.size());

    // Eight radios, each with its own memory file.
    constexpr int FLEET = 8;
    std::vector<Sim> sims;
    for (int i = 0; i < FLEET; ++i) {
        std::string img_path = dir + "/radio" + std::to_string(i) + ".img";
        if (!write_file(img_path, image_bytes)) return 1;
        sims.push_back(start_sim(img_path));
        if (sims.back().device.empty()) {
            std::fprintf(stderr, "clone_bench: %seep-sim did not start\n", program::program_dir.c_str());
            return 1;
        }
    }

    QuietKeyboard term;
    ui::set_terminal(&term);
    const std::string com1 = sims[0].device;
    Run read = measure([&com1] { return static_cast<dialogs::TransferResult>(dialogs::read_all(1, com1)); }, term);
    report("read", read, read.pages, 10 + 25);
    // The table the fleet below writes too.
    Run write = measure([&table, &com1] { return dialogs::write_all(table, 1, com1); }, term);
    report("write", write, write.pages, 26 + 6);
    ui::set_terminal(nullptr);

    // The fleet in one process: each radio written, then written and
    // verified, against one radio alone.
    for (bool verify : {false, true}) {
        std::printf("each radio written (%d pages)%s: eep write%s\n", write.pages,
                    verify ? text::format(" and verified (%d pages)", read.pages).c_str() : "",
                    verify ? " --verify" : "");
        std::vector<std::string> how = {"write"};
        if (verify) how.push_back("--verify");
        std::string log = dir + "/single.log";
        std::vector<std::string> one = how;
        one.insert(one.end(), {"--port", sims[0].device, table_path});
        Timed single = run_eep(one, log);
        report_fleet("one", 1, single, single.wall, log);
        for (int n : {1, 4, FLEET}) {
            std::string ports;
            for (int i = 0; i < n; ++i) ports += sims[static_cast<std::size_t>(i)].device + "\n";
            std::string list = dir + "/ports" + std::to_string(n);
            if (!write_file(list, ports)) return 1;
            log = dir + "/fleet" + std::to_string(n) + ".log";
            std::vector<std::string> fleet = how;
            fleet.insert(fleet.end(), {"--ports-from", list, table_path});
            report_fleet("fleet", n, run_eep(fleet, log), single.wall, log);
        }
    }

    double sims_cpu = 0;
    for (Sim& sim : sims) sims_cpu += stop_sim(sim);
    std::printf("the %d simulated radios used %.3f s of processor time in all\n", FLEET, sims_cpu);
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
