#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tessel::service {

// A refusal as the client reads it: an HTTP status and a body {"error": code, ...details}.
struct ApiError {
  int status = 500;
  std::string code = "internal";
  nlohmann::json details = nlohmann::json::object();

  nlohmann::json body() const;
};

ApiError invalid_body(std::string_view field);
ApiError not_found();
ApiError unauthorized();
ApiError forbidden();

// A value or the ApiError that stands in its place.
template <typename T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}         // NOLINT: implicit by design
  Outcome(ApiError error) : state_(std::move(error)) {}  // NOLINT

  bool ok() const { return std::holds_alternative<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& value() const& { return std::get<T>(state_); }
  T* operator->() { return &value(); }
  const ApiError& error() const { return std::get<ApiError>(state_); }

 private:
  std::variant<T, ApiError> state_;
};

}  // namespace tessel::service
