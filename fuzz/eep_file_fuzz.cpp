// A channel-table file from anywhere: the reader and the open command.
// Every record that comes out keeps the record layout and its own channel
// number; a file that is accepted reads back the same after it is written
// again; a file that is refused leaves the table blank and every setting,
// the title and the saved flag as they were.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/reset_all.h"
#include "channel/record.h"
#include "dialogs/file_commands.h"
#include "file/eep_file.h"
#include "fuzz_terminal.h"
#include "program/state.h"

static void check(bool ok)
{
    if (!ok) std::abort();
}

static void check_layout(const std::string& r, int n)
{
    check(r.size() == 62 || r.size() == 63);
    for (std::size_t c : {8, 20, 31, 39, 47, 55}) check(r[c] == channel::BAR);
    char number[8];
    std::snprintf(number, sizeof number, " %03d", n);
    check(r.compare(0, 4, number) == 0);
    check(r.find('?') == std::string::npos);  // no text from outside the tables
}

// A path of its own for this process, removed at exit.
static const std::string& scratch_path()
{
    static const std::string path = [] {
        std::string p = "/tmp/eep-file-fuzz-" + std::to_string(::getpid()) + ".eep";
        std::atexit([] { std::remove(scratch_path().c_str()); });
        return p;
    }();
    return path;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::AnswerEveryKey term;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    file::Loaded loaded = file::read_eep(text);
    for (int n = 0; n < channel::CHANNELS; ++n) check_layout(loaded.document.channels[static_cast<std::size_t>(n)], n);

    app::reset_all();
    channel::Document doc;
    channel::Clip clip;
    program::ProgramState view;
    doc.settings.expansion = 7;  // not in the file: must survive a load
    if (loaded.ok()) {
        program::Settings written = doc.settings;
        file::apply_staging(loaded.staging, written);
        check(written.last_mem >= 1 && written.last_mem <= channel::CHANNELS);
        file::Loaded again = file::read_eep(file::eep_text(loaded.document.channels, written));
        check(again.ok());
        check(again.document.channels == loaded.document.channels);
        check(again.staging == loaded.staging);
    }

    // The same bytes through the open command.
    std::FILE* f = std::fopen(scratch_path().c_str(), "wb");
    check(f != nullptr);
    check(std::fwrite(data, 1, size, f) == size);
    check(std::fclose(f) == 0);
    doc.filename = "BEFORE.EEP";
    program::Settings before = doc.settings;
    bool opened = dialogs::open_file(doc, clip, view, scratch_path());
    check(opened == loaded.ok());
    check(doc.is_saved);
    if (opened) {
        check(doc.channels == loaded.document.channels);
        check(doc.filename == scratch_path());
        check(doc.settings.expansion == 7 && doc.settings.bs == before.bs);
    } else {
        static const auto blank = [] {
            std::array<std::string, channel::CHANNELS> t;
            for (int n = 0; n < channel::CHANNELS; ++n) t[static_cast<std::size_t>(n)] = channel::blank_record(n);
            return t;
        }();
        check(doc.channels == blank);
        check(doc.settings == before);
        check(doc.filename == "BEFORE.EEP");
    }
    return 0;
}
