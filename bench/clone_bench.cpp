// Reads and writes a radio with all 244 channels in use through the real
// serial code against eep-sim paced at 9600 bit/s, and compares the wall
// time with what the line itself needs.
//   cmake --build build --target clone_bench eep-sim && build/clone_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <time.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/reset_all.h"
#include "channel/record.h"
#include "clone/clone.h"
#include "image/layout.h"
#include "program/paths.h"
#include "program/state.h"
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
    int input_fd() const override { return pipe_[0]; }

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

void fill_table()
{
    for (int n = 0; n < channel::CHANNELS; ++n) {
        channel::Fields f;
        f.freq = ui::format("%03d.%d0", 401 + n % 98, n % 10);
        f.ctcss_select = 1 + n % 3;
        channel::channel_list[static_cast<std::size_t>(n)] = channel::merge_channel(n, f);
    }
}

struct Run {
    double wall = 0, cpu = 0;
    bool panel = false;
};

Run measure(void (*transfer)(), QuietKeyboard& term)
{
    term.waits.clear();
    term.push(ui::key::ENTER);
    double cpu0 = cpu_seconds();
    double t0 = now_seconds();
    transfer();
    Run r;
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

}  // namespace

int main(int, char** argv)
{
    program::find_program_dir(argv[0]);
    std::string dir = "/tmp/eep-bench-XXXXXX";
    if (!::mkdtemp(dir.data())) return 1;
    std::string img_path = dir + "/radio.img";
    ::setenv("EEP_DUMP_DIR", dir.c_str(), 1);
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);  // its image backups too stay in the scratch folder

    app::reset_all();
    fill_table();
    image::Image memory{};
    image::build_write_image(memory);
    memory[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    int fd = ::open(img_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, memory.data(), memory.size()) != static_cast<ssize_t>(memory.size())) return 1;
    ::close(fd);
    channel::reset_channels();

    int out[2];
    if (::pipe(out) != 0) return 1;
    pid_t sim = ::fork();
    if (sim == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::string bin = program::program_dir + "eep-sim";
        ::execl(bin.c_str(), bin.c_str(), "--image", img_path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string device;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') device += c;
    if (device.empty()) {
        std::fprintf(stderr, "clone_bench: %seep-sim did not start\n", program::program_dir.c_str());
        return 1;
    }
    program::set_com_device(1, device);
    program::settings.com_port = 1;

    QuietKeyboard term;
    ui::set_terminal(&term);
    Run read = measure(cloning::read_all, term);
    report("read", read, image::read_last, 10 + 25);
    Run write = measure(cloning::write_all, term);
    report("write", write, image::write_last, 26 + 6);

    ui::set_terminal(nullptr);
    ::kill(sim, SIGTERM);
    ::waitpid(sim, nullptr, 0);
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
