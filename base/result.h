// The one shape of an outcome that can fail: a value, or an error with its
// code and the text a user reads.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace base {

// Why something failed: a code the caller may test (an errno, or a code of
// the caller's own; 0 when none is known), and the text a user reads.
struct Error {
    int code = 0;
    std::string text;
    bool operator==(const Error&) const = default;
};

// The error of text (and code).
inline Error fail(std::string text, int code = 0) { return Error{code, std::move(text)}; }

// A value, or the error that stood in its way.
template <class T>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The error; only when !ok().
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

// An outcome with no value: success, or the error.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : failed_(true), error_(std::move(error)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    bool failed_ = false;
    Error error_;
};

using Status = Result<void>;

}  // namespace base
