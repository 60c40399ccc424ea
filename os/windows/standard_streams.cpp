#include "os/standard_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "os/windows/wide.h"

namespace os {

namespace {

HANDLE handle_of(Stream stream)
{
    return ::GetStdHandle(stream == Stream::input    ? STD_INPUT_HANDLE
                          : stream == Stream::output ? STD_OUTPUT_HANDLE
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

// The modes of the consoles of standard output and error before the run
// had them take VT sequences.
struct ModeBefore {
    HANDLE console = nullptr;
    DWORD mode = 0;
};
ModeBefore modes_before[2];

void put_back_modes()
{
    for (const ModeBefore& m : modes_before)
        if (m.console) ::SetConsoleMode(m.console, m.mode);
}

}  // namespace

bool is_terminal(Stream stream) { return is_console(handle_of(stream)); }

bool draws_in_place(Stream stream)
{
    HANDLE h = handle_of(stream);
    DWORD mode = 0;
    if (stream == Stream::input || !h || h == INVALID_HANDLE_VALUE || !::GetConsoleMode(h, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    if (!::SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    ModeBefore& before = modes_before[stream == Stream::output ? 0 : 1];
    if (!before.console) {
        bool first = !modes_before[0].console && !modes_before[1].console;
        before = {h, mode};
        if (first) std::atexit(put_back_modes);
    }
    return true;
}

int terminal_columns(Stream stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(handle_of(stream), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool utf8_output()
{
    if (!is_console(handle_of(Stream::output))) return true;
    UINT now = ::GetConsoleOutputCP();
    if (now != CP_UTF8 && code_page_before == 0 && ::SetConsoleOutputCP(CP_UTF8)) {
        code_page_before = now;
        std::atexit(put_back_code_page);
    }
    return ::GetConsoleOutputCP() == CP_UTF8;
}

bool write_text(std::FILE* stream, std::string_view text)
{
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    if (!is_console(h))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
    std::fflush(stream);
    if (text.empty()) return true;
    std::wstring wide = windows::wide(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        if (!::WriteConsoleW(h, wide.data() + done, chunk, &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

void binary_standard_streams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

Fd standard_input()
{
    int fd = ::_dup(0);
    if (fd >= 0) ::_setmode(fd, _O_BINARY);
    return Fd(fd);
}

bool input_open()
{
    HANDLE h = handle_of(Stream::input);
    if (!h || h == INVALID_HANDLE_VALUE) return false;
    ::SetLastError(NO_ERROR);
    DWORD type = ::GetFileType(h);
    return type != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

void drop_typed_ahead()
{
    HANDLE h = handle_of(Stream::input);
    if (is_console(h)) ::FlushConsoleInputBuffer(h);
}

}  // namespace os
