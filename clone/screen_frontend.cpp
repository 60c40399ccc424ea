#include "clone/screen_frontend.h"

#include "clone/clone.h"
#include "program/status_box.h"
#include "ui/panels.h"
#include "ui/terminal.h"

namespace cloning {

namespace {

// A transfer from the Radio menu: the screens' front end and an image of its
// own.
void on_screen(bool (*transfer)(Frontend&, image::Image&))
{
    ScreenFrontend fe;
    image::Image img{};
    transfer(fe, img);
}

}  // namespace

void read_all() { on_screen(read_image); }
void write_all() { on_screen(write_image); }

bool ScreenFrontend::confirm() { return ui::confirmation_panel(8, CLONE_CONFIRMATION); }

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
