#include "app/startup_command.h"

#include <string>
#include <windows.h>

namespace app {

namespace {

// The variable as the user set it, "" when it is not.
std::wstring variable(const wchar_t* name)
{
    std::wstring value(256, L'\0');
    for (;;) {
        DWORD n = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (n == 0) return {};
        if (n < value.size()) {
            value.resize(n);
            return value;
        }
        value.resize(n);  // n counts the terminating zero
    }
}

// cmd.exe of the system's own folder, never one of the current folder.
std::wstring command_interpreter()
{
    wchar_t dir[MAX_PATH];
    UINT n = ::GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return L"cmd.exe";
    return std::wstring(dir, n) + L"\\cmd.exe";
}

HANDLE null_device(DWORD access)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};  // the child inherits it
    return ::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

void run_startup_command()
{
    std::wstring command = variable(L"EEP_STARTUP_COMMAND");
    if (command.empty()) return;
    std::wstring line = L"cmd.exe /c " + command;
    std::wstring shell = command_interpreter();
    HANDLE in = null_device(GENERIC_READ), out = null_device(GENERIC_WRITE);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = out;
    PROCESS_INFORMATION pi{};
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
        ::CreateProcessW(shell.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
}

}  // namespace app
