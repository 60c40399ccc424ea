// Memory that cannot be had for a record. The code that needed it names its
// module and source place; what follows is the front end's to say: the full
// screen installs its unrecoverable-error report (which ends the program),
// and without a handler std::bad_alloc goes on to the caller.
#pragma once

namespace os {

using MemoryFailureHandler = void (*)(const char* module, const char* source, int line);

// Installs handler (nullptr for none) and returns the one it replaces. The
// process has one, as it has one heap.
MemoryFailureHandler set_memory_failure_handler(MemoryFailureHandler handler);

// Hands the failure to the installed handler; throws std::bad_alloc when
// there is none or it returns.
[[noreturn]] void memory_failure(const char* module, const char* source, int line);

}  // namespace os
