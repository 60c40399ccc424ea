#include "clone/write_changes.h"

#include <algorithm>
#include <cstring>

#include "image/write_plan.h"
#include "text/format.h"

namespace cloning {

std::string page_names(const Pages& pages)
{
    std::string names;
    for (std::uint16_t p : pages) names += text::format(names.empty() ? "%04X" : ", %04X", p);
    return names;
}

std::vector<int> channels_differing(const channel::Document& a, const channel::Document& b)
{
    std::vector<int> differ;
    for (std::size_t n = 0; n < a.channels.size(); ++n)
        if (a.channels[n] != b.channels[n]) differ.push_back(static_cast<int>(n));
    return differ;
}

WriteChanges::WriteChanges(ChangesFrontend& fe, const channel::Document& doc, std::string device, serial::Port* port,
                           ChangesPlan plan)
    : fe_(fe), doc_(doc), img_(plan.write_image ? *plan.write_image : image::build_write_image(doc)),
      device_(std::move(device)), port_(port),
      plan_(std::move(plan))
{
}

Transfer* WriteChanges::over(ChangesEnd end)
{
    findings_.end = end;
    if (end != ChangesEnd::FAILED) fe_.finished(findings_);
    return nullptr;
}

Transfer& WriteChanges::fresh(ChangesPhase phase, const Pages& pages)
{
    phase_ = phase;
    transfer_.reset();  // before its front end goes
    Transfer& t = transfer_.emplace(fe_.transfer_frontend(phase, pages), device_, port_);
    t.set_backup_label(plan_.backup_label);
    t.set_backups_kept(plan_.backups_kept);
    t.set_write_dumps(plan_.write_dumps);
    t.set_backup_writer(plan_.backup_writer);
    return t;
}

Transfer* WriteChanges::next()
{
    if (findings_.end != ChangesEnd::RUNNING) return nullptr;
    if (!started_) {
        started_ = true;
        Transfer* t = plan_.read_first      ? read()
                      : plan_.keep_settings ? read_settings()
                                            : write(ChangesPhase::WRITE, plan_.pages);
        confirmed_ = transfer_ && transfer_->confirmed();
        return t;
    }
    if (!transfer_->complete()) return over(ChangesEnd::FAILED);
    switch (phase_) {
    case ChangesPhase::READ_SETTINGS:
        return settings_read();
    case ChangesPhase::READ:
        return compare();
    case ChangesPhase::WRITE:
        findings_.written = sent_;
        fe_.written(findings_);
        if (!plan_.verify) return over(ChangesEnd::WRITTEN);
        return read_back(ChangesPhase::VERIFY);
    case ChangesPhase::WRITE_AGAIN:
        return read_back(ChangesPhase::VERIFY_AGAIN);
    case ChangesPhase::VERIFY:
    case ChangesPhase::VERIFY_AGAIN:
        return check_back();
    }
    return nullptr;
}

const ChangesFindings& WriteChanges::run()
{
    while (Transfer* t = next()) t->run();
    return findings_;
}

Transfer* WriteChanges::read()
{
    Transfer& t = fresh(ChangesPhase::READ, {});
    return t.start_read() ? &t : over(ChangesEnd::FAILED);
}

// The radio as the read brought it against the document: the records and
// the settings that differ, and the pages whose bytes would change.
Transfer* WriteChanges::compare()
{
    const Transfer& t = *transfer_;
    findings_.radio = image::decode_image(t.image_read());
    const channel::Document& radio = findings_.radio->document;
    findings_.channels_differing = channels_differing(radio, doc_);
    findings_.settings_differ = !plan_.keep_settings && !(radio.settings == doc_.settings);
    findings_.differing =
        image::changed_pages(image::write_pages(img_, plan_.keep_settings), img_, t.image_read(), t.pages());
    if (!fe_.compared(findings_)) return over(ChangesEnd::FAILED);
    if (findings_.differing.empty()) {
        fe_.nothing_to_write(findings_);
        return over(ChangesEnd::UNCHANGED);
    }
    if (!fe_.approve(findings_)) return over(ChangesEnd::DECLINED);
    // The backup of the write is what the radio holds after it.
    kept_ = image::after_write(t.image_read(), img_, findings_.differing);
    return write(ChangesPhase::WRITE, findings_.differing);
}

Transfer* WriteChanges::read_settings()
{
    const Pages settings(image::SETTINGS_PAGES.begin(), image::SETTINGS_PAGES.end());
    Transfer& t = fresh(ChangesPhase::READ_SETTINGS, settings);
    return t.start_read(settings) ? &t : over(ChangesEnd::FAILED);
}

// The radio's settings pages are in: the backup of the write is the write
// image with those pages as the radio holds them, and the pages written put
// in (none of them, as the plan keeps the settings).
Transfer* WriteChanges::settings_read()
{
    const Transfer& t = *transfer_;
    const Pages settings(image::SETTINGS_PAGES.begin(), image::SETTINGS_PAGES.end());
    for (std::uint16_t p : settings) {
        // A radio that answered with another page has not told its settings.
        if (t.pages().page_read(p)) continue;
        transfer_->report("Bad communication!! or Bad Address!! Please retry.");
        return over(ChangesEnd::FAILED);
    }
    kept_ = image::after_write(image::after_write(img_, t.image_read(), settings), img_, plan_.pages);
    return write(ChangesPhase::WRITE, plan_.pages);
}

Transfer* WriteChanges::write(ChangesPhase phase, const Pages& pages)
{
    sent_ = pages;
    if (phase == ChangesPhase::WRITE_AGAIN) findings_.written_again = pages;
    else findings_.differing = pages;
    Transfer& t = fresh(phase, sent_);
    return t.start_write(img_, sent_, kept_ ? &*kept_ : nullptr) ? &t : over(ChangesEnd::FAILED);
}

Transfer* WriteChanges::read_back(ChangesPhase phase)
{
    Transfer& t = fresh(phase, sent_);
    return t.start_read(sent_) ? &t : over(ChangesEnd::FAILED);
}

Pages WriteChanges::wrong_pages()
{
    const Transfer& t = *transfer_;
    Pages wrong;
    for (std::uint16_t p : sent_) {
        bool came = t.pages().page_read(p);
        if (came && std::memcmp(&img_[p], &t.image_read()[p], image::PAGE_SIZE) == 0) {
            findings_.verified.push_back(p);
            continue;
        }
        fe_.page_wrong(p, came, img_, t.image_read());
        wrong.push_back(p);
    }
    std::sort(findings_.verified.begin(), findings_.verified.end());
    return wrong;
}

Transfer* WriteChanges::check_back()
{
    Pages wrong = wrong_pages();
    if (wrong.empty()) return over(ChangesEnd::VERIFIED);
    if (phase_ == ChangesPhase::VERIFY) {
        fe_.writing_again(wrong);
        return write(ChangesPhase::WRITE_AGAIN, wrong);
    }
    findings_.still_wrong = wrong;
    return over(ChangesEnd::STILL_WRONG);
}

}  // namespace cloning
