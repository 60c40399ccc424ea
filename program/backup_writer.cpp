#include "program/backup_writer.h"

#include <algorithm>
#include <utility>

#include "os/atomic_write.h"

namespace program {

namespace {

// The most backups (or new files) one thread takes at a time: its files,
// then one flush of their folder's names. A thread that took the whole
// queue would leave the others idle.
constexpr std::size_t BATCH_MAX = 8;

// What the new files made ahead are named after, until each takes its
// backup's name.
const std::string DRAFT_NAME = "backup";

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
    drafts_.clear();  // the new files no backup took
    for (const std::string& dir : folders_) prune_backups(dir, kept_);
}

void BackupWriter::clear_once(const std::string& dir)
{
    if (std::find(folders_.begin(), folders_.end(), dir) != folders_.end()) return;
    // The writes of this process are the only ones under way here that the
    // clearing would leave: it runs before them, once.
    os::remove_stale_temporaries(dir, "");
    folders_.push_back(dir);
}

void BackupWriter::prepare(BackupFolder folder, std::size_t count)
{
    base::Result<std::string> dir = backup_folder(folder);
    if (!dir || count == 0) return;  // the backups will say why
    {
        std::lock_guard lock(mutex_);
        clear_once(*dir);
        drafts_wanted_[*dir] += count;
        drafts_due_ += count;
    }
    queued_.notify_all();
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
    clear_once(place->dir);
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
        std::vector<os::UniqueDraft> drafts;  // for the jobs: made ahead, or empty
        std::string draft_dir;                // else: where to make new files ahead
        std::size_t draft_count = 0;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty() || drafts_due_ > 0; });
            if (!queue_.empty()) {
                // The backups first: a radio waits for each.
                while (!queue_.empty() && jobs.size() < BATCH_MAX) {
                    const std::string& dir = queue_.front().place.dir;
                    std::vector<os::UniqueDraft>& made = drafts_[dir];
                    drafts.emplace_back();
                    if (!made.empty()) {
                        drafts.back() = std::move(made.back());
                        made.pop_back();
                    } else if (drafts_wanted_[dir] > 0) {
                        --drafts_wanted_[dir];  // this backup makes its own in place of one
                        --drafts_due_;
                    }
                    jobs.push_back(std::move(queue_.front()));
                    queue_.pop_front();
                }
            } else if (drafts_due_ > 0 && !stopping_) {
                auto wanted = std::find_if(drafts_wanted_.begin(), drafts_wanted_.end(),
                                           [](const auto& w) { return w.second > 0; });
                draft_dir = wanted->first;
                draft_count = std::min(wanted->second, BATCH_MAX);
                wanted->second -= draft_count;
                drafts_due_ -= draft_count;
            } else {
                return;  // stopping, with no backup left
            }
        }
        if (draft_count > 0) {
            make_drafts(draft_dir, draft_count);
            continue;
        }
        std::vector<base::Result<std::string>> kept;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const BackupPlace& place = jobs[i].place;
            std::string reason;
            // Without a draft made ahead the backup makes its own; the
            // folder was cleared once, before the first.
            std::string path =
                drafts[i]
                    ? os::create_unique(std::move(drafts[i]), place.dir, place.stem, place.ext, jobs[i].content, reason)
                    : os::create_unique(place.dir, place.stem, place.ext, jobs[i].content, reason, false);
            kept.push_back(path.empty() ? base::Result<std::string>(base::fail(reason)) : path);
        }
        done(jobs, kept);
    }
}

void BackupWriter::make_drafts(const std::string& dir, std::size_t count)
{
    std::vector<os::UniqueDraft> made;
    for (std::size_t i = 0; i < count; ++i) {
        std::string reason;
        os::UniqueDraft d = os::draft_unique(dir, DRAFT_NAME, reason);
        if (!d) break;  // each backup then makes its own, and says why it could not
        made.push_back(std::move(d));
    }
    std::lock_guard lock(mutex_);
    std::vector<os::UniqueDraft>& pool = drafts_[dir];
    for (os::UniqueDraft& d : made) pool.push_back(std::move(d));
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
