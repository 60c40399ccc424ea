// eep read and eep write: clone transfers without the screen, through the
// same transfer code as the Radio menu.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cli.h"
#include "app/cli_input.h"
#include "app/cli_output.h"
#include "app/cli_tables.h"
#include "app/cli_fleet.h"
#include "app/fleet.h"
#include "app/cli_transfer.h"
#include "channel/document.h"
#include "channel/record.h"
#include "clone/transfer.h"
#include "file/eep_file.h"
#include "file/file_commands.h"
#include "image/backup.h"
#include "image/layout.h"
#include "os/files.h"
#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/panels.h"

namespace app {

namespace {

// Chooses the port from --com1, --com2 or --port (any device, as COM1), else
// the COM port of EEP.CFG. False after a usage message.
bool choose_port(const CliArgs& args, int& status)
{
    int given = args.has("--com1") + args.has("--com2") + args.has("--port");
    if (given > 1) {
        say("eep: give one of --com1, --com2 and --port");
        status = EXIT_USAGE;
        return false;
    }
    if (args.has("--com2")) use_port(2, args.get("--com2"));
    else if (args.has("--com1") || args.has("--port")) use_port(1, args.get(args.has("--com1") ? "--com1" : "--port"));
    else program::read_config();
    return true;
}

bool timeout_of(const CliArgs& args, int& seconds, int& status)
{
    if (timeout_of(args, seconds)) return true;
    status = EXIT_USAGE;
    return false;
}

std::string_view bytes_of(const image::Image& img)
{
    return {reinterpret_cast<const char*>(img.data()), img.size()};
}

// Puts a file's table and settings in place; false after its messages.
bool load_table(const CliArgs& args, const std::string& source)
{
    // A channel-table file or an image, as its bytes tell; standard input
    // read once.
    if (!args.has("--image") || source == STANDARD_INPUT) return load_table_file(source);
    int refused = load_image_file(source);
    if (refused > 0) say(source + ": not written, a channel or a setting of the image was refused");
    return refused == 0;
}

// Reads the radio on the chosen port and prints what writing the table of
// source would change: 1 when something would, 0 when nothing, -1 after the
// messages of a read that failed. The table and settings stay source's.
int show_changes(const std::string& source, int timeout_s)
{
    Table wanted = current_table(source);
    say("Reading the radio on " + port_name() + " to compare it with " + source);
    Table held;
    int refused = 0;
    if (!read_radio_table(timeout_s, held, refused)) return -1;
    if (refused) say("the radio sent a channel or a setting that was refused: it is shown as blank");
    int differences = 0;
    if (!print_out(diff_text(held, wanted, utf8_output(), differences))) return -1;
    return differences > 0;
}

// Whether the user wants the write, asked on the terminal.
bool write_wanted(const std::string& source)
{
    if (!::isatty(0)) {
        say("eep write: not written: the question needs a terminal (--yes writes without it)");
        return false;
    }
    std::fputs(("Write " + source + " into the radio on " + port_name() + "? [y/N] ").c_str(), stderr);
    std::fflush(stderr);
    char answer[16] = {};
    bool yes = std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
    if (!yes) say("Not written");
    return yes;
}

// Reads back every page that was written and compares it byte for byte.
int verify(const InterruptGuard& guard, int timeout_s, const image::Image& sent, const image::PageList& written)
{
    std::vector<std::uint16_t> pages(written.ACCESS_ADDRESS.begin(),
                                     written.ACCESS_ADDRESS.begin() + written.write_last);
    say("Verifying: reading back the " + std::to_string(pages.size()) + " pages written");
    LineFrontend fe(guard, timeout_s, false);
    image::Image back{};
    if (!cloning::read_image(fe, back)) return EXIT_FAILED;
    int differ = 0;
    for (std::uint16_t p : pages) {
        if (std::memcmp(&sent[p], &back[p], image::PAGE_SIZE) == 0) continue;
        ++differ;
        std::string wrote, read;
        for (std::size_t i = 0; i < image::PAGE_SIZE; ++i) {
            wrote += ui::format("%02X", sent[p + i]);
            read += ui::format("%02X", back[p + i]);
        }
        say(ui::format("Page %04X differs: wrote %s, the radio holds %s", p, wrote.c_str(), read.c_str()));
    }
    if (differ) {
        say(ui::format("Verify failed: %d of %d pages differ", differ, static_cast<int>(pages.size())));
        return EXIT_FAILED;
    }
    say("Verified: every page written reads back the same");
    return EXIT_DONE;
}

}  // namespace

void use_port(int com, const std::string& device)
{
    program::settings.com_port = static_cast<std::int16_t>(com);
    program::set_com_device(com, device);
}

std::string port_name()
{
    return ui::format("%s (COM%d)", program::com_device(program::settings.com_port).c_str(), program::settings.com_port);
}

bool timeout_of(const CliArgs& args, int& seconds)
{
    seconds = 0;
    if (!args.has("--timeout")) return true;
    std::string t = args.get("--timeout");
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || *end != '\0' || v < 1 || v > 86400) {
        say("eep: --timeout takes a number of seconds from 1 to 86400, not \"" + t + "\"");
        return false;
    }
    seconds = static_cast<int>(v);
    return true;
}

bool read_radio(int timeout_s, image::Image& img, std::string& backup)
{
    InterruptGuard guard;
    LineFrontend fe(guard, timeout_s, true);
    bool read = cloning::read_image(fe, img);
    backup = fe.backup();
    return read;
}

bool read_radio_table(int timeout_s, Table& held, int& refused)
{
    Table kept = current_table("");
    image::Image img{};
    std::string backup;
    MessageCount messages;
    bool read = read_radio(timeout_s, img, backup);
    held = current_table("the radio on " + port_name());
    channel::channel_list = kept.records;
    program::settings = kept.settings;
    refused = messages.count;
    return read;
}

int read_one(const CliArgs& args, const std::string& out, int timeout_s)
{
    std::string image_out = args.get("--image");
    say("Reading the radio on " + port_name() + " into " + out);
    image::Image img{};
    MessageCount messages;
    std::string backup;
    if (!read_radio(timeout_s, img, backup)) return EXIT_FAILED;
    if (int refused = messages.count; refused > 0 && !args.has("--skip-bad")) {
        std::string kept = backup.empty() ? "no image backup could be kept" : "the image the radio sent is kept in " + backup;
        say("eep: " + out + ": not written, " + std::to_string(refused) + " channel or setting " +
            (refused == 1 ? "block was" : "blocks were") + " refused (" + kept +
            "); --skip-bad writes the rest");
        return EXIT_FAILED;
    }
    std::vector<CliOutput> outputs = {{out, file::eep_text(channel::channel_list, program::settings)}};
    if (args.has("--image")) outputs.push_back({image_out, std::string(bytes_of(img))});
    if (!write_outputs(outputs)) return EXIT_FAILED;
    say("Wrote " + out + ": " + std::to_string(channel::channels_in_use()) + " channels" +
        (args.has("--image") ? ", and the image to " + image_out : ""));
    return EXIT_DONE;
}

int write_one(int timeout_s, bool verify_pages)
{
    InterruptGuard guard;
    image::Image sent{};
    image::PageList pages;
    {
        LineFrontend fe(guard, timeout_s, false);
        if (!cloning::write_image(fe, channel::current_document(), sent, pages)) return EXIT_FAILED;
    }
    say("Written: " + std::to_string(pages.write_last) + " pages");
    return verify_pages ? verify(guard, timeout_s, sent, pages) : EXIT_DONE;
}

int cli_read(const CliArgs& args)
{
    int status = EXIT_DONE, timeout_s = 0;
    if (!timeout_of(args, timeout_s, status)) return status;
    if (is_fleet(args)) return read_fleet(args, timeout_s);
    if (!choose_port(args, status)) return status;
    const std::string& out = args.operands[0];
    std::string image_out = args.get("--image");
    if (args.has("--image") && (image_out == out || !distinct_files(out, image_out))) {
        if (image_out == out) say("eep: " + out + ": it is given for both the table and the image");
        return EXIT_USAGE;
    }
    // eep read /dev/ttyUSB0 with that port in EEP.CFG: the table's text
    // would go down the cable into the radio.
    const std::string port = program::com_device(program::settings.com_port);
    for (const std::string& o : args.has("--image") ? std::vector{out, image_out} : std::vector{out}) {
        if (o != "-" && os::same_file(port, o)) {
            say("eep: " + o + ": it is the same file as the radio's port " + port + ", nothing was written");
            return EXIT_FAILED;
        }
    }
    // What cannot be written is known before the radio is asked for anything.
    if (!can_write(out) || (args.has("--image") && !can_write(image_out))) return EXIT_FAILED;
    return read_one(args, out, timeout_s);
}

int cli_write(const CliArgs& args)
{
    int status = EXIT_DONE, timeout_s = 0;
    if (!timeout_of(args, timeout_s, status)) return status;
    bool fleet = is_fleet(args);
    if (!fleet && !choose_port(args, status)) return status;
    bool from_image = args.has("--image");
    if (from_image == !args.operands.empty()) {
        say("eep write: give IN.EEP or --image IN.img");
        return EXIT_USAGE;
    }
    if (args.has("--yes") && !args.has("--diff")) {
        say("eep write: --yes goes with --diff");
        return EXIT_USAGE;
    }
    if (fleet && args.has("--diff")) {
        say("eep write: --diff compares one radio; give one port");
        return EXIT_USAGE;
    }
    std::vector<std::string> devices;
    if (fleet && !fleet_ports(args, devices, status)) return status;
    const std::string path = from_image ? args.get("--image") : args.operands[0];
    if (!load_table(args, path)) return EXIT_FAILED;
    const std::string source = input_name(path);
    if (fleet) {
        say("Writing " + source + " (" + std::to_string(channel::channels_in_use()) + " channels) into " +
            std::to_string(devices.size()) + " radios at once");
        bool verify_pages = args.has("--verify");
        return run_fleet(devices, [&](const std::string& device) {
            use_port(1, device);
            return write_one(timeout_s, verify_pages);
        }, verify_pages ? "written and verified" : "written");
    }
    if (args.has("--diff")) {
        int changes = show_changes(source, timeout_s);
        if (changes < 0) return EXIT_FAILED;
        if (changes == 0) {
            say("Nothing to write: the radio on " + port_name() + " holds " + source + " already");
            return EXIT_DONE;
        }
        if (!args.has("--yes") && !write_wanted(source)) return EXIT_FAILED;
    }
    say("Writing " + source + " (" + std::to_string(channel::channels_in_use()) + " channels) into the radio on " +
        port_name());
    return write_one(timeout_s, args.has("--verify"));
}

}  // namespace app
