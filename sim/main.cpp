// eep-sim: a radio in cloning mode at the far end of a line (a
// pseudo-terminal, a serial device, a COM port), for trying the tool and for
// its tests.
#include <cstdio>

#include "os/printable.h"
#include "sim/cable.h"
#include "sim/line.h"
#include "sim/options.h"
#include "sim/radio.h"
#include "sim/store.h"

int main(int argc, char** argv)
{
    sim::Options opt;
    if (std::string why = sim::parse_options(argc, argv, opt); !why.empty()) {
        std::fprintf(stderr, "eep-sim: %s\n%s", why.c_str(), sim::USAGE);
        return 2;
    }
    if (opt.help) {
        std::fputs(sim::USAGE, stdout);
        return 0;
    }
    sim::Radio radio;
    radio.faults = opt.faults;
    radio.memory = opt.demo_channels ? sim::demo_memory() : sim::factory_memory();
    // False with an empty why is no error: the run goes on, and the memory is posted to the image
    // file further down.
    if (!opt.image.empty()) {
        std::string why;
        if (!sim::load_memory(opt.image, radio.memory, why) && !why.empty()) {
            std::fprintf(stderr, "eep-sim: %s: %s\n", os::printable(opt.image).c_str(), why.c_str());
            return 1;
        }
    }
    // Stays null without --log and also when the file does not open; the run then goes on
    // unlogged.
    std::FILE* log = opt.log.empty() ? nullptr : std::fopen(opt.log.c_str(), "a");

    sim::Cable cable;
    if (std::string why = cable.open(opt); !why.empty()) {
        std::fprintf(stderr, "eep-sim: %s\n", why.c_str());
        return 1;
    }
    std::printf("%s\n", cable.name().c_str());
    // Stdout to a pipe or file is held in a buffer, so without the flush a program that started
    // this one would wait in vain for the device's name.
    std::fflush(stdout);

    std::optional<sim::Store> store;
    if (!opt.image.empty()) {
        store.emplace(opt.image);
        store->post(radio.memory);  // a new radio is on file from the start
    }
    // A byte is 11 bits at 9600 bit/s, so 11000000000 / 9600 = 1145833 ns; the LL keeps the
    // product from overflowing an int.
    sim::Line line{&cable, opt.paced, 11LL * 1000000000 / 9600, opt.turnaround_ms * 1000000LL,
                   opt.latency_ms * 1000000LL};
    int status = 0;
    bool done = false;
    while (!done && !cable.stop_asked()) {
        std::uint8_t buf[256];
        std::string why;
        long n = cable.read(buf, sizeof buf, why);
        if (n < 0) {
            std::fprintf(stderr, "eep-sim: %s\n", why.c_str());
            status = 1;
            break;
        }
        std::int64_t read_at = sim::now_ns();
        // The bytes of one read share read_at, and arrived() must be called for each, answered or
        // not, as it moves the line's time on: on an idle paced line the third byte has arrived at
        // read_at + 3437499 ns.
        for (long i = 0; i < n && !done && !cable.stop_asked(); ++i) {
            std::int64_t arrived = line.arrived(read_at);
            auto answer = radio.take(buf[i]);
            if (!answer) continue;
            if (log) {
                std::fputs(radio.log.c_str(), log);
                std::fflush(log);
            }
            radio.log.clear();
            // Checked after the log is written but before the store and the reply, so a hang-up is
            // logged, yet nothing is posted or sent for it.
            if (answer->hangup) {
                done = true;
                break;
            }
            if (answer->stored && store) store->post(radio.memory);
            // send_spaced() counts from the present moment, so without this wait a trickled reply
            // could start before the request's last byte had fully arrived.
            if (opt.paced) sim::sleep_until_ns(arrived);
            bool sent = answer->byte_gap_ms > 0 ? line.send_spaced(answer->reply, answer->byte_gap_ms)
                                                : line.send(answer->reply, opt.paced ? arrived : sim::now_ns());
            if (!sent) {
                status = 1;
                done = true;
            }
        }
    }
    cable.close();
    if (store) {
        std::string why = store->error();
        store.reset();
        if (!why.empty()) {
            std::fprintf(stderr, "eep-sim: cannot save %s: %s\n", os::printable(opt.image).c_str(), why.c_str());
            status = 1;
        }
    }
    if (log) std::fclose(log);
    return status;
}
