#include "os/input_line.h"

#include "os/typed_line.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <windows.h>

namespace os {

namespace {

// What a pipe's reader thread shares with the line: it reads one byte
// each time want is set, and sets have when the byte (or the end) is there.
struct PipeReader {
    HANDLE in = nullptr;
    HANDLE want = nullptr;  // auto-reset
    HANDLE have = nullptr;  // manual-reset: the line's waitable
    char byte = 0;
    bool end = false;
    std::atomic<bool> quit{false};
    ~PipeReader()
    {
        if (want) ::CloseHandle(want);
        if (have) ::CloseHandle(have);
    }
};

DWORD WINAPI read_bytes(void* arg)
{
    // The reader owns a share of its state: a thread still blocked in its
    // read when the line goes keeps it until the process ends.
    std::unique_ptr<std::shared_ptr<PipeReader>> owned(static_cast<std::shared_ptr<PipeReader>*>(arg));
    PipeReader& r = **owned;
    while (::WaitForSingleObject(r.want, INFINITE) == WAIT_OBJECT_0 && !r.quit) {
        DWORD n = 0;
        char c = 0;
        bool ok = ::ReadFile(r.in, &c, 1, &n, nullptr) && n == 1;
        r.byte = c;
        r.end = !ok;
        ::SetEvent(r.have);
        if (!ok) break;
    }
    return 0;
}

// Writes s on the console that shows the question, when there is one.
void echo(const std::u16string& s)
{
    HANDLE out = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    if (!s.empty() && out && out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode))
        ::WriteConsoleW(out, reinterpret_cast<const wchar_t*>(s.data()), static_cast<DWORD>(s.size()), &written,
                        nullptr);
}

}  // namespace

struct InputLine::Impl {
    enum class Kind { CONSOLE, PIPE, DIRECT } kind = Kind::DIRECT;
    HANDLE in = nullptr;
    std::size_t max = 0;
    std::string partial;  // a pipe's or a file's line so far
    TypedLine typed{0};   // a console's
    std::shared_ptr<PipeReader> reader;
    HANDLE thread = nullptr;
    bool asked = false;  // the reader was asked for a byte it has not given

    Got line_end(std::string& line, Got got)
    {
        line = std::move(partial);
        partial.clear();
        return got;
    }
    // One byte of a pipe or a file, as POSIX reads it.
    Got byte(bool ok, char c, std::string& line)
    {
        if (!ok) return line_end(line, Got::END);
        if (c == '\n') return line_end(line, Got::LINE);
        if (partial.size() < max) partial += c;
        return Got::NOTHING;
    }
    Got console(std::string& line);
};

InputLine::Got InputLine::Impl::console(std::string& line)
{
    DWORD events = 0;
    std::u16string shown;
    while (::GetNumberOfConsoleInputEvents(in, &events) && events > 0) {
        INPUT_RECORD rec;
        DWORD got = 0;
        // One record at a time: the keys after the line stay for the next.
        if (!::ReadConsoleInputW(in, &rec, 1, &got) || got != 1) {
            line = std::move(typed.line);
            typed.line.clear();
            return Got::END;
        }
        if (rec.EventType != KEY_EVENT || !rec.Event.KeyEvent.bKeyDown) continue;
        auto unit = static_cast<char16_t>(rec.Event.KeyEvent.uChar.UnicodeChar);
        for (WORD i = 0; i < std::max<WORD>(rec.Event.KeyEvent.wRepeatCount, 1); ++i) {
            TypedLine::Key key = typed.type(unit, shown);
            echo(shown);
            if (key == TypedLine::Key::MORE) continue;
            line = std::move(typed.line);
            typed.line.clear();
            return key == TypedLine::Key::LINE ? Got::LINE : Got::END;
        }
    }
    return Got::NOTHING;
}

InputLine::InputLine(std::size_t max) : impl_(std::make_unique<Impl>())
{
    Impl& m = *impl_;
    m.max = max;
    m.typed.max = max;
    m.in = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (m.in && m.in != INVALID_HANDLE_VALUE && ::GetConsoleMode(m.in, &mode)) {
        m.kind = Impl::Kind::CONSOLE;
    } else if (m.in && m.in != INVALID_HANDLE_VALUE && ::GetFileType(m.in) == FILE_TYPE_PIPE) {
        auto r = std::make_shared<PipeReader>();
        r->in = m.in;
        r->want = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        r->have = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (r->want && r->have) {
            auto* share = new std::shared_ptr<PipeReader>(r);
            m.thread = ::CreateThread(nullptr, 0, read_bytes, share, 0, nullptr);
            if (m.thread) {
                m.reader = std::move(r);
                m.kind = Impl::Kind::PIPE;
            } else {
                delete share;
            }
        }
    }
}

InputLine::~InputLine()
{
    Impl& m = *impl_;
    if (!m.thread) return;
    m.reader->quit = true;
    ::SetEvent(m.reader->want);
    // A reader blocked in its read is let go; one that does not end at
    // once ends with the process.
    if (m.asked) ::CancelSynchronousIo(m.thread);
    ::WaitForSingleObject(m.thread, 100);
    ::CloseHandle(m.thread);
}

WaitEntry InputLine::wait_entry()
{
    Impl& m = *impl_;
    switch (m.kind) {
    case Impl::Kind::CONSOLE:
        return {reinterpret_cast<Waitable>(m.in), WAIT_IN, 0};
    case Impl::Kind::PIPE:
        if (!m.asked) {
            m.asked = true;
            ::SetEvent(m.reader->want);
        }
        return {reinterpret_cast<Waitable>(m.reader->have), WAIT_IN, 0};
    case Impl::Kind::DIRECT:
        break;
    }
    return {};
}

bool InputLine::ready() const { return impl_->kind == Impl::Kind::DIRECT; }

InputLine::Got InputLine::take(std::string& line)
{
    Impl& m = *impl_;
    switch (m.kind) {
    case Impl::Kind::CONSOLE:
        return m.console(line);
    case Impl::Kind::PIPE:
        if (!m.asked || ::WaitForSingleObject(m.reader->have, 0) != WAIT_OBJECT_0) return Got::NOTHING;
        // At the end the reader has gone, and the line stays ready with it.
        if (!m.reader->end) {
            ::ResetEvent(m.reader->have);
            m.asked = false;
        }
        return m.byte(!m.reader->end, m.reader->byte, line);
    case Impl::Kind::DIRECT:
        break;
    }
    DWORD n = 0;
    char c = 0;
    bool ok = m.in && m.in != INVALID_HANDLE_VALUE && ::ReadFile(m.in, &c, 1, &n, nullptr) && n == 1;
    return m.byte(ok, c, line);
}

}  // namespace os
