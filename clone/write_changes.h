// The write of what changed: the radio read and compared with a document,
// only the pages that differ written, those pages read back, and a page
// that reads back otherwise written once more. A write of pages given that
// keeps the radio's settings reads the settings pages first, so that its
// backup holds what the radio holds after it. One job of several
// transfers on one port, run alone (run) or a transfer at a time among
// other ports (next); what it finds it keeps (findings) and tells its
// front end as it goes. The words are the front end's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "channel/document.h"
#include "clone/transfer.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/backups.h"
#include "serial/port.h"

namespace cloning {

using Pages = std::vector<std::uint16_t>;

// The transfers of the job, in their order.
enum class ChangesPhase {
    READ_SETTINGS, // without a read first, the settings kept: the radio's settings pages read, for the backup
    READ,          // the radio read, to compare
    WRITE,         // the pages that differ written
    VERIFY,        // the pages written read back
    WRITE_AGAIN,   // the pages that read back otherwise written once more
    VERIFY_AGAIN,  // and read back again
};

// How the job ended.
enum class ChangesEnd {
    RUNNING,       // not yet
    FAILED,        // a transfer ended short, or the front end stopped it (its messages given);
                   // after READ_SETTINGS or READ nothing was written
    UNCHANGED,     // the radio held what the write sends: nothing was written
    DECLINED,      // the front end did not approve the write
    WRITTEN,       // every page went in (no read back asked)
    VERIFIED,      // and each reads back as it was sent
    STILL_WRONG,   // a page reads back otherwise after it was written twice
};

// What the job found, as far as it came.
struct ChangesFindings {
    // The radio as the read brought it, decoded (a read first only).
    std::optional<image::Decoded> radio;
    // The channels whose record differs between the radio and the document,
    // and whether the settings differ (never, when they are kept).
    std::vector<int> channels_differing;
    bool settings_differ = false;
    Pages differing;      // the pages to write: those that differ, or the pages given
    Pages written;        // the pages the first write sent, once it was complete
    Pages verified;       // the pages that read back as they were sent
    Pages written_again;  // the pages written once more
    Pages still_wrong;    // the pages that read back otherwise (or not at all) after the second write
    ChangesEnd end = ChangesEnd::RUNNING;
};

// What the job is: a read first or the pages given, the settings kept,
// the pages read back, and what the image backups are named after.
struct ChangesPlan {
    bool read_first = true;   // read the radio and write what differs; else write pages
    // Leave the radio's settings as they are: they are no difference after
    // a read first; without one, pages leaves the settings pages out and
    // the job reads them from the radio before the write.
    bool keep_settings = false;
    bool verify = true;
    Pages pages;              // without a read first: the pages to write
    std::string backup_label;
    std::size_t backups_kept = program::BACKUPS_KEPT;  // see Transfer::set_backups_kept
    bool write_dumps = true;  // see Transfer::set_write_dumps
    program::BackupWriter* backup_writer = nullptr;  // see Transfer::set_backup_writer
    // The document's write image when the caller made it once for the jobs
    // of many radios (it outlives the job); nullptr: the job makes its own.
    const image::Image* write_image = nullptr;
};

// Where the job shows what it does and asks what it needs.
class ChangesFrontend {
public:
    virtual ~ChangesFrontend() = default;
    // The front end of the next transfer, for phase on pages (the pages it
    // moves; none for the read). It stays until the next call.
    virtual Frontend& transfer_frontend(ChangesPhase phase, const Pages& pages) = 0;
    // The radio was read and compared (the differences and the pages to
    // write in f, also when none differ); false stops the job (FAILED).
    virtual bool compared(const ChangesFindings&) { return true; }
    // Nothing differs: nothing will be written.
    virtual void nothing_to_write(const ChangesFindings&) {}
    // Whether to write f.differing; false ends the job (DECLINED).
    virtual bool approve(const ChangesFindings&) { return true; }
    // The first write went in whole.
    virtual void written(const ChangesFindings&) {}
    // A page written read back otherwise (back holds what came) or, when
    // !came_back, not at all; sent holds what was written.
    virtual void page_wrong(std::uint16_t, bool /*came_back*/, const image::Image& /*sent*/,
                            const image::Image& /*back*/) {}
    // The pages that read back otherwise are written once more.
    virtual void writing_again(const Pages&) {}
    // The job is over (f.end tells how); not after a transfer that failed.
    virtual void finished(const ChangesFindings&) {}
};

class WriteChanges {
public:
    // The job of writing doc into the radio on device through port
    // (nullptr: the device's own serial port), as plan says, shown by fe;
    // doc is the caller's and stays while the job runs (a fleet's jobs all
    // share the one).
    WriteChanges(ChangesFrontend& fe, const channel::Document& doc, std::string device, serial::Port* port,
                 ChangesPlan plan);
    WriteChanges(const WriteChanges&) = delete;
    WriteChanges& operator=(const WriteChanges&) = delete;

    // The next transfer, started, for the caller to run; nullptr when the
    // job is over. The transfer before it must have finished.
    Transfer* next();
    // Runs every transfer alone; the findings.
    const ChangesFindings& run();

    const ChangesFindings& findings() const { return findings_; }
    // Whether the user answered Yes to the first transfer's question.
    bool confirmed() const { return confirmed_; }
    // The transfer under way or last run (nullptr before the first).
    const Transfer* transfer() const { return transfer_ ? &*transfer_ : nullptr; }
    // The write image: what each page written holds.
    const image::Image& write_image() const { return img_; }

private:
    Transfer* over(ChangesEnd end);
    Transfer& fresh(ChangesPhase phase, const Pages& pages);
    Transfer* read();
    Transfer* compare();
    Transfer* read_settings();
    Transfer* settings_read();
    Transfer* write(ChangesPhase phase, const Pages& pages);
    Transfer* read_back(ChangesPhase phase);
    Transfer* check_back();
    // The pages just written that read back otherwise, or not at all, each
    // told.
    Pages wrong_pages();

    ChangesFrontend& fe_;
    const channel::Document& doc_;
    image::Image img_;                 // the write image
    std::string device_;
    serial::Port* port_;
    ChangesPlan plan_;
    ChangesFindings findings_;
    std::optional<image::Image> kept_; // the radio after the write, when a read brought it or its settings
    std::optional<Transfer> transfer_;
    ChangesPhase phase_ = ChangesPhase::READ;
    bool started_ = false;
    bool confirmed_ = false;
    Pages sent_;                       // the pages of the last write
};

// The pages as the messages name them: "0018, 0060".
std::string page_names(const Pages& pages);

// The channels whose records differ between a and b.
std::vector<int> channels_differing(const channel::Document& a, const channel::Document& b);

}  // namespace cloning
