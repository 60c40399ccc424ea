/*
 * Answers what the program asks about descriptors 0, 1 and 2 straight from the system, keeping no
 * state between calls.
 */
#include "os/standard_streams.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

namespace os {

namespace {

int fd_of(Stream stream) { return stream == Stream::input ? 0 : stream == Stream::output ? 1 : 2; }

}  // namespace

bool is_terminal(Stream stream) { return ::isatty(fd_of(stream)) == 1; }

bool draws_in_place(Stream stream) { return is_terminal(stream); }

int terminal_columns(Stream stream)
{
    struct winsize ws {};
    return ::ioctl(fd_of(stream), TIOCGWINSZ, &ws) == 0 ? ws.ws_col : 0;
}

bool utf8_output()
{
    // A program starts in the "C" locale; without this call nl_langinfo() would report that
    // locale's character set and not the user's.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

bool write_text(std::FILE* stream, std::string_view text)
{
    // An empty text succeeds when the flush does: fwrite() returns 0, which equals its size.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

void binary_standard_streams() {}

// The duplicate has a number of its own, so closing it leaves descriptor 0 open.
Fd standard_input() { return Fd(::dup(0)); }

bool input_open()
{
    struct stat st;
    if (::fstat(0, &st) != 0) return false;
    return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode);
}

void drop_typed_ahead()
{
    if (::isatty(0) == 1) ::tcflush(0, TCIFLUSH);
}

}  // namespace os
