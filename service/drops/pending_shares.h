#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace tessel::service {

// Items another application handed over for a user to save (a share), each taken once. They live
// in memory, under the backend lock, like the other hand-overs of the stand-in.
class PendingShares {
 public:
  // Keeps {url, text, title, files} for the user; answers the share's id.
  std::string add(const std::string& user_id, nlohmann::json share);
  // The share, once, and only for the user it was made for.
  std::optional<nlohmann::json> take(const std::string& user_id, const std::string& id);
  void clear() { shares_.clear(); }

 private:
  struct Share {
    std::string user_id;
    nlohmann::json item;
  };
  std::map<std::string, Share> shares_;
};

}  // namespace tessel::service
