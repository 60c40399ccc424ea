// The few POSIX calls the shared tests make, for the Windows build of the
// tests (cmake/windows_tests.cmake includes this header in every test file
// first): the environment's setenv and unsetenv, and mkdtemp.
#pragma once

#include <cstdlib>
#include <filesystem>

int setenv(const char* name, const char* value, int overwrite);
// A std::filesystem::path's c_str() is wide on Windows.
int setenv(const char* name, const wchar_t* value, int overwrite);
int unsetenv(const char* name);
char* mkdtemp(char* tmpl);
int mkfifo(const char* path, int mode);
int mkfifo(const wchar_t* path, int mode);
