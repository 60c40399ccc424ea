// eep check, export-csv and import-csv: channel-table files and the CSV
// channel format, without the screen.
#include <algorithm>
#include <cstdio>

#include "app/cli.h"
#include "file/csv.h"
#include "file/eep_file.h"
#include "file/file_commands.h"
#include "program/state.h"
#include "ui/panels.h"

namespace app {

namespace {

// Prints a refused file's messages, each with its line when it has one.
void say_messages(const std::string& name, const std::vector<file::Message>& errors)
{
    for (const file::Message& m : errors)
        say(m.line > 0 ? ui::format("%s:%d: %s", name.c_str(), m.line, m.text.c_str()) : name + ": " + m.text);
}

int filled(const std::array<std::string, channel::CHANNELS>& table)
{
    int n = 0;
    for (const std::string& r : table) n += !channel::is_blank_record(r);
    return n;
}

std::string channels_text(int n) { return std::to_string(n) + (n == 1 ? " channel" : " channels"); }

// The whole of a text file, or false after the message of the open command.
bool read_text(const std::string& name, std::string& text)
{
    std::FILE* f = file::is_directory(name) ? nullptr : std::fopen(name.c_str(), "rb");
    if (!f) {
        say(name + ": File Not Found or Cannot Open File");
        return false;
    }
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) say(name + ": Cannot Read File");
    return !failed;
}

}  // namespace

int cli_check(const CliArgs& args)
{
    const std::string& name = args.operands[0];
    file::Loaded loaded = file::load_file(name);
    if (!loaded.ok()) {
        say_messages(name, loaded.errors);
        return EXIT_FAILED;
    }
    say(name + ": an EEP Type File with " + channels_text(filled(loaded.records)));
    return EXIT_DONE;
}

int cli_export_csv(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    file::Loaded loaded = file::load_file(in);
    if (!loaded.ok()) {
        say_messages(in, loaded.errors);
        return EXIT_FAILED;
    }
    say("Exporting " + channels_text(filled(loaded.records)) + " of " + in + " to " +
        (out == "-" ? std::string("standard output") : out));
    std::string csv = file::csv_text(loaded.records);
    if (out == "-") {
        bool written = std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size() && std::fflush(stdout) == 0;
        if (!written) say("Cannot Write File: standard output");
        return written ? EXIT_DONE : EXIT_FAILED;
    }
    if (!file::save_text(out, csv)) return EXIT_FAILED;
    return EXIT_DONE;
}

int cli_import_csv(const CliArgs& args)
{
    const std::string &in = args.operands[0], &out = args.operands[1];
    program::Settings settings;  // the defaults, or those of --settings
    if (args.has("--settings")) {
        std::string from = args.get("--settings");
        file::Loaded loaded = file::load_file(from);
        if (!loaded.ok()) {
            say_messages(from, loaded.errors);
            return EXIT_FAILED;
        }
        file::apply_staging(loaded.staging, settings);
    }
    std::string text;
    if (!read_text(in, text)) return EXIT_FAILED;
    file::CsvImport result = file::read_csv(text);
    if (!result.ok()) {
        say(in + ": " + result.error);
        return EXIT_FAILED;
    }
    // Refused rows and rows taken with a change, in file order.
    std::vector<std::pair<const file::CsvRefusal*, const char*>> notes;
    for (const file::CsvRefusal& r : result.refused) notes.emplace_back(&r, "");
    for (const file::CsvRefusal& r : result.warnings) notes.emplace_back(&r, "warning: ");
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
    for (const auto& [r, kind] : notes) say(in + ":" + std::to_string(r->line) + ": " + kind + r->reason);
    say("Importing " + in + " into " + out + ": " + file::import_summary(result));
    if (!file::save_text(out, file::eep_text(result.records, settings))) return EXIT_FAILED;
    return result.refused.empty() ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace app
