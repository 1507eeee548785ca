#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tessel {

// A failure carried as a value: a short code or a message, as the caller's contract names it.
struct Failure {
  std::string message;
  friend bool operator==(const Failure&, const Failure&) = default;
};

// Either a value or a Failure.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT: implicit by design
  Result(Failure failure) : state_(std::move(failure)) {}  // NOLINT
  // Anything T can be made from, so that `return nullptr;` works for a JSON result.
  template <typename U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, T> &&
           !std::is_same_v<std::decay_t<U>, Failure>) Result(U&& value)
      : state_(std::in_place_type<T>, std::forward<U>(value)) {}  // NOLINT

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<Failure>(state_).message; }

 private:
  std::variant<T, Failure> state_;
};

// A Result with no value: success, or a Failure.
struct Done {
  friend bool operator==(const Done&, const Done&) = default;
};
using Status = Result<Done>;
inline Status done() {
  return Done{};
}

}  // namespace tessel
