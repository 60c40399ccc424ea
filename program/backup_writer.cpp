#include "program/backup_writer.h"

#include <algorithm>
#include <utility>

#include "os/atomic_write.h"
#include "os/unique_file.h"

namespace program {

namespace {

// The most backups one thread takes at a time: its files, then one flush
// of their folder's names. A thread that took the whole queue would leave
// the others idle.
constexpr std::size_t BATCH_MAX = 8;

}  // namespace

BackupWriter::BackupWriter(std::size_t kept, unsigned threads) : kept_(kept)
{
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { work(); });
}

BackupWriter::~BackupWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (const std::string& dir : folders_) prune_backups(dir, kept_);
}

BackupWriter::Ticket BackupWriter::start(BackupFolder folder, const std::string& name, std::string content)
{
    base::Result<BackupPlace> place = backup_place(folder, name);
    std::lock_guard lock(mutex_);
    Ticket ticket = next_++;
    if (!place) {
        results_.emplace(ticket, place.error());
        return ticket;
    }
    if (std::find(folders_.begin(), folders_.end(), place->dir) == folders_.end()) {
        // The writes of this process are the only ones under way here that
        // the clearing would leave: it runs before them, once.
        os::remove_stale_temporaries(place->dir, "");
        folders_.push_back(place->dir);
    }
    queue_.push_back(Job{ticket, std::move(*place), std::move(content)});
    queued_.notify_one();
    return ticket;
}

std::optional<base::Result<std::string>> BackupWriter::take(Ticket ticket)
{
    std::lock_guard lock(mutex_);
    auto found = results_.find(ticket);
    if (found == results_.end()) return std::nullopt;
    base::Result<std::string> kept = std::move(found->second);
    results_.erase(found);
    return kept;
}

base::Result<std::string> BackupWriter::wait(Ticket ticket)
{
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return results_.count(ticket) > 0; });
    base::Result<std::string> kept = std::move(results_.at(ticket));
    results_.erase(ticket);
    return kept;
}

void BackupWriter::work()
{
    for (;;) {
        std::vector<Job> jobs;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with nothing left
            while (!queue_.empty() && jobs.size() < BATCH_MAX) {
                jobs.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        std::vector<base::Result<std::string>> kept;
        for (const Job& job : jobs) {
            std::string reason;
            std::string path = os::create_unique(job.place.dir, job.place.stem, job.place.ext, job.content, reason,
                                                 false);
            kept.push_back(path.empty() ? base::Result<std::string>(base::fail(reason)) : path);
        }
        done(jobs, kept);
    }
}

// The names of the files made go on the disk, a flush for each folder,
// before any of them is given as kept.
void BackupWriter::done(std::vector<Job>& jobs, std::vector<base::Result<std::string>>& kept)
{
    std::vector<std::string> flushed;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::string& dir = jobs[i].place.dir;
        if (!kept[i] || std::find(flushed.begin(), flushed.end(), dir) != flushed.end()) continue;
        flushed.push_back(dir);
        if (std::string why = os::flush_names(dir); !why.empty())
            for (std::size_t k = i; k < jobs.size(); ++k)
                if (kept[k] && jobs[k].place.dir == dir) kept[k] = base::fail(dir + ": " + why);
    }
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < jobs.size(); ++i) results_.emplace(jobs[i].ticket, std::move(kept[i]));
    }
    finished_.notify_all();
}

}  // namespace program
