// The POSIX calls of posix_calls.h through the C runtime of Windows.
#include "support/windows/posix_calls.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

int setenv(const char* name, const char* value, int overwrite)
{
    if (!name || !*name || std::strchr(name, '=') || !value) return -1;
    if (!overwrite && std::getenv(name)) return 0;
    // _putenv_s of "" would remove the name: POSIX keeps it, set and empty.
    if (!*value) return ::SetEnvironmentVariableA(name, "") ? 0 : -1;
    return ::_putenv_s(name, value) == 0 ? 0 : -1;
}

int setenv(const char* name, const wchar_t* value, int overwrite)
{
    // This must come before the path is built, since constructing a std::filesystem::path from a
    // null pointer is undefined.
    if (!value) return -1;
    return setenv(name, std::filesystem::path(value).string().c_str(), overwrite);
}

int unsetenv(const char* name)
{
    if (!name || !*name || std::strchr(name, '=')) return -1;
    return ::_putenv_s(name, "") == 0 ? 0 : -1;
}

char* mkdtemp(char* tmpl)
{
    // A null template counts as length 0, so the length test below refuses it too, and tmpl + n -
    // 6 cannot point before the string.
    std::size_t n = tmpl ? std::strlen(tmpl) : 0;
    if (n < 6 || std::strcmp(tmpl + n - 6, "XXXXXX") != 0) return nullptr;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    // Both bounds are inclusive and sizeof counts the closing null: 37 - 2 = 35, the index of '9'.
    std::uniform_int_distribution<std::size_t> any(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = n - 6; i < n; ++i) tmpl[i] = letters[any(pick)];
        // Creating the directory is itself the test that the name is free; only a name already
        // taken earns another draw.
        if (::CreateDirectoryA(tmpl, nullptr)) return tmpl;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
    }
    return nullptr;
}

int mkfifo(const char*, int)
{
    errno = ENOSYS;
    return -1;
}

int mkfifo(const wchar_t*, int)
{
    errno = ENOSYS;
    return -1;
}
