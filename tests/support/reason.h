// What a test compares of an outcome that can fail: the text of its error,
// "" when it succeeded.
#pragma once

#include <string>

#include "base/result.h"

namespace test {

template <class T>
std::string reason(const base::Result<T>& r)
{
    return r.ok() ? "" : r.error().text;
}

}  // namespace test
