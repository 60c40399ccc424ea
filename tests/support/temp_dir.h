// A fresh directory for a test, made the current directory while it lives;
// the old current directory comes back and the directory is removed after.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

// A name as the program holds it (UTF-8) and the path it stands for; on a
// POSIX system the bytes are the name, whatever they are.
inline std::filesystem::path path_of(const std::string& name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}
inline std::string utf8_of(const std::filesystem::path& p)
{
    std::u8string name = p.u8string();
    return std::string(name.begin(), name.end());
}

struct TempDir {
    std::filesystem::path path;
    std::filesystem::path previous = std::filesystem::current_path();

    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eep-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
        std::filesystem::current_path(path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Names in the directory (dot-files included), sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(utf8_of(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
inline void write_bytes(const std::string& name, const std::string& bytes) { write_bytes(path_of(name), bytes); }
inline void write_bytes(const char* name, const std::string& bytes) { write_bytes(path_of(name), bytes); }

inline std::string read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string read_bytes(const std::string& name) { return read_bytes(path_of(name)); }
inline std::string read_bytes(const char* name) { return read_bytes(path_of(name)); }

}  // namespace test
