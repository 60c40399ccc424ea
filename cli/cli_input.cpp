/*
 * Turns a path or standard input into one TableInput, whether the bytes are a radio image or
 * channel-table text. read_table_input chooses between the two with is_image, and an image goes
 * through table_of_image, which counts the blocks refused. read_whole_table builds on it for
 * callers that cannot use a table with gaps. The readers print their message before they report
 * failure, so a caller has only to stop.
 */
#include "cli/cli_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/cli.h"
#include "cli/cli_output.h"
#include "file/eep_file.h"
#include "image/decode.h"
#include "image/layout.h"
#include "os/files.h"
#include "os/standard_streams.h"

namespace cli {

namespace {

// Tells a channel-table file from an image when its length happens to be an image's.
constexpr std::string_view FIRST_KEYWORD = "LCD Display: ";

// A channel-table file is far smaller: its 261 lines of at most 79
// characters. Standard input beyond this is no table.
constexpr std::size_t TABLE_BYTES_MAX = 1024 * 1024;

// loaded must have passed ok(). Its settings arrive staged and are applied over those of a new
// TableInput.
TableInput from_file_text(const std::string& name, const file::Loaded& loaded)
{
    TableInput t;
    t.name = name;
    t.kind = TableKind::EEP_FILE;
    t.records = loaded.document.channels;
    file::apply_staging(loaded.staging, t.settings);
    t.settings_from = loaded.document.settings_from;
    return t;
}

// bytes must hold at least IMAGE_SIZE bytes, since copy_n checks nothing; the callers ask is_image
// first.
TableInput from_image(const std::string& name, std::string_view bytes)
{
    image::Image img{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), image::IMAGE_SIZE, img.begin());
    return table_of_image(name, img);
}

}  // namespace

// img is a copy, so clearing its unused channels leaves the caller's image alone. The clearing has
// to precede decoding, which works on the cleared bytes.
TableInput table_of_image(const std::string& name, image::Image img)
{
    image::clear_unused_channels(img);
    image::Decoded d = image::decode_image(img);
    TableInput t;
    t.name = name;
    t.kind = TableKind::IMAGE;
    // Findings that refuse nothing are said too, but add nothing to refused.
    for (const image::Finding& f : d.findings) {
        say(name + ": " + f.text);
        t.refused += f.refused;
    }
    t.records = d.document.channels;
    t.settings = d.document.settings;
    t.settings_from = d.document.settings_from;
    return t;
}

std::string input_name(const std::string& path) { return path == STANDARD_INPUT ? "standard input" : path; }

// True with too_large set means the input was over limit and bytes is not the whole of it, so
// callers must test both.
bool read_input(const std::string& path, std::size_t limit, std::string& bytes, bool& too_large)
{
    std::string reason;
    os::Fd fd = path == STANDARD_INPUT ? os::standard_input() : os::open_for_reading(path, os::Special::through, reason);
    // An open that gave no reason leaves it in errno, which must be read before another call
    // changes it.
    if (!fd && reason.empty()) reason = std::strerror(errno);
    too_large = false;
    // A regular file over the limit is not read at all; other input shows its excess only while
    // being read. A failed read closes fd, so the test below covers failures to open and to read
    // alike.
    if (fd && os::regular_size(fd.get()) > static_cast<long long>(limit)) too_large = true;
    else if (fd && !os::read_all(fd.get(), bytes, limit, too_large, reason)) fd.close();
    if (!fd) {
        say("eep: " + file::name_and_reason(input_name(path), reason));
        return false;
    }
    return true;
}

bool is_image(std::string_view bytes)
{
    return bytes.size() == image::IMAGE_SIZE && !bytes.starts_with(FIRST_KEYWORD);
}

std::optional<TableInput> read_table_input(const std::string& path)
{
    std::string name = input_name(path);
    if (path != STANDARD_INPUT) {
        // A regular file of an image's size is read here; anything else is
        // left to the file reader, which reads a pipe straight through. A
        // pipe is never opened here: a second open would lose what its
        // writer sent to the first.
        if (os::regular_size_of(path) == static_cast<long long>(image::IMAGE_SIZE)) {
            std::string reason, bytes;
            os::Fd fd = os::open_for_reading(path, os::Special::through, reason);
            bool more = false;
            // The size is asked again of the open file, as the path may have changed since the
            // first look. If any step fails, the file reader below starts afresh and gives the
            // message.
            if (fd && os::regular_size(fd.get()) == static_cast<long long>(image::IMAGE_SIZE) &&
                os::read_all(fd.get(), bytes, image::IMAGE_SIZE, more, reason) && is_image(bytes))
                return from_image(name, bytes);
        }
        std::optional<file::Loaded> loaded = load_or_say(path);
        if (!loaded) return std::nullopt;
        return from_file_text(name, *loaded);
    }
    std::string bytes;
    bool too_large = false;
    if (!read_input(path, TABLE_BYTES_MAX, bytes, too_large)) return std::nullopt;
    if (too_large) {
        say("eep: " + name + ": it holds more than 1 MB, far more than a channel-table file or an image");
        return std::nullopt;
    }
    if (is_image(bytes)) return from_image(name, bytes);
    file::Loaded loaded = file::read_eep(std::string_view(bytes));
    if (!loaded.ok()) {
        say_messages(name, loaded.errors);
        return std::nullopt;
    }
    return from_file_text(name, loaded);
}

std::optional<TableInput> read_whole_table(const std::string& path)
{
    std::optional<TableInput> t = read_table_input(path);
    // The findings themselves were said while decoding; this adds why the table as a whole is
    // turned down.
    if (t && t->refused > 0) {
        say(t->name + ": a channel or a setting of the image was refused");
        return std::nullopt;
    }
    return t;
}

bool stdin_once(std::string_view command, std::initializer_list<std::string> paths)
{
    int n = 0;
    // Each match adds one: "-" with a file name gives 1 and passes, "-" twice gives 2 and fails.
    for (const std::string& p : paths) n += p == STANDARD_INPUT;
    if (n > 1) say("eep " + std::string(command) + ": standard input can be read once; give - for one input only");
    return n <= 1;
}

}  // namespace cli
