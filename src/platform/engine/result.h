#pragma once
// The outcome of a call that can fail: its value, or the text that says why there is none.
//
//   Result<fs::path> Find(std::string_view name) {
//     if (name.empty()) return Failure{"no name given"};
//     return folder / name;
//   }
//   if (Result<fs::path> file = Find(name)) Open(*file); else Debug::LogError(file.error());
#include <optional>
#include <string>
#include <utility>

namespace ember {

// What a failed call returns, whatever its value type.
struct Failure {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // Implicit, so that `return value;` and `return Failure{...};` both read plainly.
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.message)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when the call succeeded.
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace ember
