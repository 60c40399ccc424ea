/*
 * Finds the program's directories through the wide-character Windows calls and hands them on as
 * UTF-8. find_program_dir comes first, since config_dir and find_help_file build on program_dir.
 * Settings go under APPDATA and are not created on lookup; state goes under LOCALAPPDATA and is.
 * Both slashes are accepted as separators, while a backslash is what gets added.
 */
#include "program/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <windows.h>

#include "os/files.h"
#include "os/windows/wide.h"

namespace program {

static std::string with_slash(std::string s)
{
    if (s.empty()) return s;
    if (s.back() != '/' && s.back() != '\\') s += '\\';
    return s;
}

// An unset variable and an empty one both come back as "", so callers need one test.
static std::string environment(const wchar_t* name)
{
    const wchar_t* value = ::_wgetenv(name);
    return value ? os::windows::utf8(value) : std::string();
}

void find_program_dir(const char* argv0)
{
    std::wstring buf(32768, L'\0');
    DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    std::string path;
    // A result equal to the buffer size means the path was cut off, so argv0 is used instead.
    if (n > 0 && n < buf.size()) path = os::windows::utf8(buf.substr(0, n));
    else if (argv0) path = argv0;
    std::size_t slash = path.find_last_of("/\\");
    program_dir = slash == std::string::npos ? ".\\" : path.substr(0, slash + 1);
}

std::string config_dir(bool& made_on_write)
{
    made_on_write = false;
    if (std::string home = environment(L"EEP_HOME"); !home.empty()) return with_slash(home);
    if (os::exists(program_dir + "EEP.CFG")) return program_dir;
    if (std::string roaming = environment(L"APPDATA"); !roaming.empty()) {
        made_on_write = true;
        return with_slash(roaming) + "eep\\";
    }
    return program_dir;
}

std::string find_help_file(std::string_view name, std::string& looked)
{
    looked.clear();
    std::string beside = program_dir + std::string(name);
    if (!os::exists(beside)) looked = program_dir;
    return beside;
}

bool make_dirs(const std::string& path, unsigned /*mode: the folder's own rights are inherited*/)
{
    errno = ENOENT;
    if (path.empty()) return false;
    std::wstring name = os::windows::wide(path);
    auto is_dir = [&] {
        DWORD attributes = ::GetFileAttributesW(name.c_str());
        // This value has a meaning only when the answer is false.
        errno = ENOTDIR;
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (os::exists(path)) return is_dir();
    // Skips a trailing separator: "C:\a\b\" has the parent "C:\a".
    std::size_t slash = path.find_last_of("/\\", path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) make_dirs(path.substr(0, slash), 0700);
    if (::CreateDirectoryW(name.c_str(), nullptr)) return true;
    DWORD error = ::GetLastError();
    // Something took the name since the test above; it will do if it is a directory.
    if (error == ERROR_ALREADY_EXISTS) return is_dir();
    // Callers such as state_dir and save_config describe the failure through errno, so the Windows
    // error is translated.
    errno = os::windows::errno_of(error);
    return false;
}

std::string state_dir(std::string& reason)
{
    std::string base = environment(L"LOCALAPPDATA");
    if (base.empty()) {
        reason = "no state directory: LOCALAPPDATA is not set";
        return {};
    }
    std::string dir = with_slash(base) + "eep";
    if (!make_dirs(dir, 0700)) {
        reason = dir + ": " + std::strerror(errno);
        return {};
    }
    return dir + "\\";
}

std::string dump_dir()
{
    if (std::string d = environment(L"EEP_DUMP_DIR"); !d.empty()) return with_slash(d);
    return state_dir();
}

}  // namespace program
