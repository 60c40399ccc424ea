// A small JSON writer for the commands' --json output: values are built as
// their text, strings escaped, objects keep the order their members are
// given in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli::json {

// A JSON value, already as text.
struct Value {
    std::string text;
};

// A string: quotes, backslashes and control characters escaped; bytes that
// are not UTF-8 become U+FFFD, so the document is always valid UTF-8.
Value string(std::string_view s);
// A string, or null when s is empty.
Value string_or_null(std::string_view s);
Value number(long long n);
// A decimal number already written as JSON writes one ("433.5000").
Value decimal(std::string_view text);
Value boolean(bool b);
Value null();

// Members in the order given.
using Members = std::vector<std::pair<std::string, Value>>;
Value object(const Members& members);
Value array(const std::vector<Value>& items);

// The document's text: the value and a line end.
std::string document(const Value& v);

}  // namespace cli::json
