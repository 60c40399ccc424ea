// Whether a --json document keeps to its schema (schema/eep-KIND.schema.json),
// as Debian's python3-jsonschema checks it (tests/cli/json_schema_check.py).
#pragma once

#include <filesystem>
#include <string>

#include "support/program.h"
#include "support/temp_dir.h"

namespace test {

// "" when document is valid; else the validator's errors, each with the
// place in the document. dir holds the document's file meanwhile.
inline std::string schema_errors(const std::string& kind, const std::string& document, const std::filesystem::path& dir)
{
    const std::string source = EEP_SOURCE_DIR;
    std::string file = (dir / (kind + "-document.json")).string();
    write_bytes(file, document);
    Outcome o = run_program("/usr/bin/python3", {source + "/tests/cli/json_schema_check.py", source + "/schema", kind, file});
    return o.status == 0 ? "" : "status " + std::to_string(o.status) + ": " + o.out + o.err;
}

}  // namespace test
