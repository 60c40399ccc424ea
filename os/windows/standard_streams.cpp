#include "os/standard_streams.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace os {

namespace {

HANDLE handle_of(Stream stream)
{
    return ::GetStdHandle(stream == Stream::INPUT    ? STD_INPUT_HANDLE
                          : stream == Stream::OUTPUT ? STD_OUTPUT_HANDLE
                                                     : STD_ERROR_HANDLE);
}

bool is_console(HANDLE h)
{
    DWORD mode = 0;
    return h && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) != 0;
}

// The console's output code page before the run made it UTF-8.
UINT code_page_before = 0;

void put_back_code_page()
{
    if (code_page_before != 0) ::SetConsoleOutputCP(code_page_before);
}

}  // namespace

bool is_terminal(Stream stream) { return is_console(handle_of(stream)); }

int terminal_columns(Stream stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(handle_of(stream), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool utf8_output()
{
    if (!is_console(handle_of(Stream::OUTPUT))) return true;
    UINT now = ::GetConsoleOutputCP();
    if (now != CP_UTF8 && code_page_before == 0 && ::SetConsoleOutputCP(CP_UTF8)) {
        code_page_before = now;
        std::atexit(put_back_code_page);
    }
    return ::GetConsoleOutputCP() == CP_UTF8;
}

void binary_standard_streams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

Fd standard_input()
{
    int fd = ::_dup(0);
    if (fd >= 0) ::_setmode(fd, _O_BINARY);
    return Fd(fd);
}

bool input_open()
{
    HANDLE h = handle_of(Stream::INPUT);
    if (!h || h == INVALID_HANDLE_VALUE) return false;
    ::SetLastError(NO_ERROR);
    DWORD type = ::GetFileType(h);
    return type != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

void drop_typed_ahead()
{
    HANDLE h = handle_of(Stream::INPUT);
    if (is_console(h)) ::FlushConsoleInputBuffer(h);
}

}  // namespace os
