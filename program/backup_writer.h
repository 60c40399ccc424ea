// Backups kept off the caller's thread, for a fleet whose radios each keep
// one at about the same moment: the flushes to the disk of one radio's
// would otherwise hold up the turns of every other radio, one after
// another. A few threads write at once (the disk takes their flushes
// together); each backup is the file keep_backup makes, whole on the disk
// with its name before take() gives its path. The folder is cleared of the
// temporary files of killed writes once, before the first, and pruned once,
// when the writer goes. The new files of the backups to come can be made
// ahead (prepare), while their content is still on its way from the radios.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "os/unique_file.h"
#include "program/backups.h"

namespace program {

class BackupWriter {
public:
    using Ticket = std::size_t;

    // kept: how many backups each folder keeps at least after the writer
    // (see keep_backup); threads: how many write at once.
    explicit BackupWriter(std::size_t kept = BACKUPS_KEPT, unsigned threads = 4);
    // Waits for the backups under way, then prunes the folders written in.
    ~BackupWriter();
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    // Makes the new files of count backups to come in folder, in the
    // background and after the backups started; those not used are removed
    // when the writer goes.
    void prepare(BackupFolder folder, std::size_t count);
    // Starts keeping content as a new backup of name in folder, named as
    // keep_backup names it at this moment; its ticket.
    Ticket start(BackupFolder folder, const std::string& name, std::string content);
    // The path of ticket's backup, or why it could not be kept, once it is
    // done (given once); nothing while it is under way.
    std::optional<base::Result<std::string>> take(Ticket ticket);
    // Waits until ticket's backup is done; as take.
    base::Result<std::string> wait(Ticket ticket);

private:
    struct Job {
        Ticket ticket;
        BackupPlace place;
        std::string content;
    };
    // Clears dir before the first backup or new file made in it. Under the
    // lock.
    void clear_once(const std::string& dir);
    void work();
    void make_drafts(const std::string& dir, std::size_t count);
    void done(std::vector<Job>& jobs, std::vector<base::Result<std::string>>& kept);

    std::size_t kept_;
    std::mutex mutex_;
    std::condition_variable queued_;    // a job came, or the writer goes
    std::condition_variable finished_;  // a job is done
    std::deque<Job> queue_;
    std::map<std::string, std::size_t> drafts_wanted_;               // by folder: the new files still to make
    std::map<std::string, std::vector<os::UniqueDraft>> drafts_;     // by folder: those made
    std::size_t drafts_due_ = 0;                                      // all those still to make
    std::map<Ticket, base::Result<std::string>> results_;
    std::vector<std::string> folders_;  // cleared, and pruned at the end
    Ticket next_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: they go first
};

}  // namespace program
