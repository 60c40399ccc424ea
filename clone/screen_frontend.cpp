#include "clone/screen_frontend.h"

#include "clone/clone.h"
#include "program/status_box.h"
#include "serial/frame.h"
#include "ui/panels.h"
#include "ui/terminal.h"

namespace cloning {

namespace {

// A transfer from the Radio menu: the screens' front end and an image of its
// own; sent tells how many requests went out.
TransferResult on_screen(bool (*transfer)(Frontend&, image::Image&), int (*sent)())
{
    ScreenFrontend fe;
    image::Image img{};
    bool complete = transfer(fe, img);
    if (!fe.confirmed()) return {};
    return {complete ? TransferResult::DONE : TransferResult::CUT_SHORT, sent()};
}

}  // namespace

TransferResult read_all()
{
    return on_screen(read_image, [] { return static_cast<int>(read_count); });
}

TransferResult write_all()
{
    return on_screen(write_image, [] { return static_cast<int>(serial::write_count); });
}

bool ScreenFrontend::confirm()
{
    confirmed_ = ui::confirmation_panel(8, CLONE_CONFIRMATION);
    return confirmed_;
}

void ScreenFrontend::begin(const char* title)
{
    // The read shows its first page text at once; the write its first turn.
    progress_.emplace(create_progress(title, std::string_view(title) == "READ"));
    ui::refresh();
}

void ScreenFrontend::end()
{
    if (progress_) remove_progress(*progress_);
    progress_.reset();
}

void ScreenFrontend::read_page(int count, int last)
{
    put_page(*progress_, "     Reading Page %3.3d ...     ", count);
    if (count > 5) put_percent(*progress_, count - 1, last);
    ui::refresh();
}

void ScreenFrontend::write_page(int count, int last)
{
    put_page(*progress_, "     Writing Page %3.3d ...     ", count);
    put_percent(*progress_, count - 1, last);
    ui::refresh();
}

int ScreenFrontend::stop_fd() const { return ui::terminal().input_fd(); }

bool ScreenFrontend::read_done(const image::Image& img)
{
    if (!finish_read(img)) return false;
    program::update_status();
    return true;
}

}  // namespace cloning
