// What eep import-csv costs on inputs far past any channel list: /dev/zero,
// which never ends, and a 200 MB CSV file. Each run prints its wall time,
// the peak memory of the eep process and its message; both end at once with
// a message, nothing written, as the size bound makes them.
//   cmake --build build --target import_bench eep && build/import_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <vector>

#include "program/paths.h"

namespace {

struct Run {
    double seconds = 0;
    long peak_kb = 0;
    int status = -1;
    std::string err;
};

// Runs eep import-csv in into out, its standard error to a file.
Run import_csv(const std::string& in, const std::string& out, const std::string& err_file)
{
    std::string bin = program::program_dir + "eep";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, 2);
        ::execl(bin.c_str(), bin.c_str(), "import-csv", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Run r;
    int status = 0;
    rusage ru{};
    if (pid < 0 || ::wait4(pid, &status, 0, &ru) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peak_kb = ru.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::FILE* f = std::fopen(err_file.c_str(), "rb")) {
        char buf[512];
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        r.err.assign(buf, n);
        std::fclose(f);
        while (!r.err.empty() && r.err.back() == '\n') r.err.pop_back();
    }
    return r;
}

// A CSV channel list of size bytes: the header, then the same row again and
// again.
bool make_csv(const std::string& path, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string block = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,TStep\r\n";
    const std::string row = "0,CH000,433.500000,,0.000000,,67.0,67.0,12.50\r\n";
    while (block.size() < (1 << 20)) block += row;
    for (std::size_t written = 0; written < size; written += block.size())
        if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
            std::fclose(f);
            return false;
        }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int, char** argv)
{
    program::find_program_dir(argv[0]);
    char tmpl[] = "/tmp/eep-import-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    std::string dir = tmpl;
    std::string big = dir + "/big.csv";
    if (!make_csv(big, 200u << 20)) {
        std::fprintf(stderr, "import_bench: cannot write %s\n", big.c_str());
        return 1;
    }
    int failures = 0;
    for (const std::string& in : {std::string("/dev/zero"), big}) {
        Run r = import_csv(in, dir + "/out.eep", dir + "/err.txt");
        bool written = ::access((dir + "/out.eep").c_str(), F_OK) == 0;
        std::printf("import-csv %-40s %6.3f s  peak %6.1f MB  exit %d%s\n  %s\n", in.c_str(), r.seconds,
                    r.peak_kb / 1024.0, r.status, written ? "  (wrote out.eep!)" : "", r.err.c_str());
        failures += r.status != 1 || written || r.seconds >= 1.0 || r.peak_kb >= 50 * 1024;
    }
    std::remove(big.c_str());
    std::remove((dir + "/err.txt").c_str());
    std::remove((dir + "/out.eep").c_str());
    ::rmdir(dir.c_str());
    std::printf("%s: within a second, under 50 MB, nothing written\n", failures ? "NOT MET" : "met");
    return failures ? 1 : 0;
}
