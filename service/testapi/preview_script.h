#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

#include "http/api_error.h"

namespace tessel::service {

// Link previews the test API lays per address, over what the stand-in makes of an address alone
// (it reads no pages). Used under the backend lock, like every route.
class PreviewScript {
 public:
  // Replaces the table with {"previews": [{url, title?, text?, imageUrl?, author?, kind?,
  // platform?, error?}]}, at most 100 entries; an `imageUrl` starting with "/media/" is served by
  // the stand-in itself.
  std::optional<ApiError> plan(const nlohmann::json& body);
  void clear() { previews_.clear(); }
  // The fields scripted for exactly this address.
  std::optional<nlohmann::json> find(const std::string& url) const;

 private:
  std::map<std::string, nlohmann::json> previews_;
};

}  // namespace tessel::service
