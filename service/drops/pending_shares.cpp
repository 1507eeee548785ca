/*
 * Keeps shares in a map under fresh uuids. take hands one out and erases it only when asked by the
 * user it was added for, so a wrong user leaves it waiting.
 */
#include "drops/pending_shares.h"

#include "core/secrets.h"

namespace tessel::service {

std::string PendingShares::add(const std::string& user_id, nlohmann::json share) {
  std::string id = new_uuid();
  shares_[id] = Share{user_id, std::move(share)};
  return id;
}

std::optional<nlohmann::json> PendingShares::take(const std::string& user_id,
                                                  const std::string& id) {
  auto found = shares_.find(id);
  if (found == shares_.end() || found->second.user_id != user_id) return std::nullopt;
  nlohmann::json item = std::move(found->second.item);
  shares_.erase(found);
  return item;
}

}  // namespace tessel::service
