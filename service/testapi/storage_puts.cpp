/*
 * Records each storage PUT under a mutex and answers them to the test API, optionally narrowed to
 * one upload: add appends in call order, list filters and formats, and clear empties the record.
 */
#include "testapi/storage_puts.h"

namespace tessel::service {

void StoragePuts::add(StoragePut put) {
  std::lock_guard lock(mutex_);
  puts_.push_back(std::move(put));
}

nlohmann::json StoragePuts::list(const std::string& upload_id) {
  std::lock_guard lock(mutex_);
  nlohmann::json puts = nlohmann::json::array();
  for (const StoragePut& put : puts_) {
    // An empty upload id means no filter, so every recorded put is listed.
    if (!upload_id.empty() && put.upload_id != upload_id) continue;
    puts.push_back({{"uploadId", put.upload_id},
                    {"partNumber", put.part_number},
                    {"bytes", put.bytes},
                    {"status", put.status},
                    {"at", format_timestamp(put.at)}});
  }
  return {{"count", puts.size()}, {"puts", puts}};
}

void StoragePuts::clear() {
  std::lock_guard lock(mutex_);
  puts_.clear();
}

}  // namespace tessel::service
