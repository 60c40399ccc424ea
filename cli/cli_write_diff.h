// eep write --diff and --keep-settings: a write of only some pages of the
// write image. With --diff the radio is read first and only the pages that
// would change what it holds are sent; with --keep-settings the settings
// pages are left out. --verify then reads back only the pages written, and
// a page that reads back otherwise is written once more.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_transfer.h"
#include "channel/document.h"
#include "cli/summary_json.h"
#include "image/layout.h"

namespace cli {

struct CliArgs;

struct WriteChoice {
    bool diff = false;           // read the radio first, send only what differs
    bool keep_settings = false;  // leave the radio's settings as they are
    bool verify = false;         // read the pages written back
    bool yes = false;            // write without the question on the terminal
    std::optional<SummaryRun> json{};  // the summary also as JSON (--json)
};

// What the command line chose for eep write.
WriteChoice write_choice(const CliArgs& args);

// Whether eep write goes through write_changes: --diff or --keep-settings.
bool writes_some_pages(const WriteChoice& how);

// eep write of doc (source names it) with --diff or --keep-settings: into
// the chosen port, or into each of devices at once when there are any. The
// exit status, after the messages.
int write_changes(const WriteChoice& how, const channel::Document& doc, const std::string& source,
                  const JobPort& chosen, const std::vector<std::string>& devices, int timeout_s);

// The answer to the question before a write.
enum class Consent { YES, NO, STOPPED };

// How the job of one radio speaks of it to the user.
struct RadioTalk {
    std::string radio;    // as the lines name it: "the radio on /dev/ttyUSB0 (COM1)", "radio 3"
    std::string reading;  // the line before the read of --diff
    // Shows the differences of --diff, as diff_text gives them; false when
    // they could not be shown (the job then fails).
    std::function<bool(const std::string&)> show;
    // Asked before a write of --diff; empty: the write goes on unasked.
    std::function<Consent()> ask;
};

// What came of the job of one radio once it is over.
struct PagesOutcome {
    bool unchanged = false;  // the radio held what the write sends: nothing was sent
    bool declined = false;   // the question before the write was answered no
    bool written = false;    // every page to send went in
    bool verified = false;   // and each read back as it was sent (--verify)
    // Why the job failed ("" when it did not): the first line of its last
    // message (the note under a write cut short aside).
    std::string reason;
};

// The write of some pages into one radio (--diff, --keep-settings) as a job
// of transfers.
class PagesJob : public PortJob {
public:
    // Once the job is over.
    PagesOutcome outcome() const;

protected:
    // The job tells through voice; the first line of its last message is
    // kept as the reason of a failure.
    explicit PagesJob(Voice voice);

    Voice voice_;
    PagesOutcome outcome_;

private:
    std::shared_ptr<std::string> last_;
};

// The job of one radio for how: with --diff it reads the radio on port,
// shows through talk how its table differs from doc (the table of source)
// and, unless the radio holds it already or the answer is no, writes the
// pages that differ; without it the pages of a full write, the settings
// pages left out with --keep-settings. --verify reads back the pages written.
// The image backups carry the port's backup_label. write_image: doc's
// write image when the caller made it once for many jobs (it outlives the
// job); nullptr, the job makes its own.
std::unique_ptr<PagesJob> pages_job(const WriteChoice& how, const channel::Document& doc, const std::string& source,
                                    const JobPort& port, int timeout_s, RadioTalk talk, const InterruptGuard& guard,
                                    Voice voice, const image::Image* write_image = nullptr);

// The line of a page that reads back otherwise than it was sent: "Page
// 0018 differs: wrote ..., the radio holds ...".
std::string page_difference(std::uint16_t page, const image::Image& sent, const image::Image& back);

}  // namespace cli
