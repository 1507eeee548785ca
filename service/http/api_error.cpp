/*
 * Builds the JSON body of a refusal, and the common refusals with their status codes.
 */
#include "http/api_error.h"

namespace tessel::service {

nlohmann::json ApiError::body() const {
  // Details that are not an object are dropped. `error` is set last, so a detail with that key is
  // overwritten by the code.
  nlohmann::json out = details.is_object() ? details : nlohmann::json::object();
  out["error"] = code;
  return out;
}

ApiError invalid_body(std::string_view field) {
  return ApiError{400, "invalid_body", {{"field", field}}};
}
ApiError not_found() {
  return ApiError{404, "not_found"};
}
ApiError unauthorized() {
  return ApiError{401, "unauthorized"};
}
ApiError forbidden() {
  return ApiError{403, "forbidden"};
}

}  // namespace tessel::service
