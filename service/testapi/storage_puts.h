#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock.h"

namespace tessel::service {

// One PUT that reached the storage route, refused or not.
struct StoragePut {
  std::string upload_id;
  int part_number = 0;
  std::int64_t bytes = 0;  // body bytes taken in
  int status = 0;          // the answer's status; 0 when the connection was dropped
  Millis at = 0;
};

// The storage PUTs received, in order of their answers, for the test API.
class StoragePuts {
 public:
  void add(StoragePut put);
  // {"count", "puts": [{uploadId, partNumber, bytes, status, at}]}, of one upload when named.
  nlohmann::json list(const std::string& upload_id);
  void clear();

 private:
  std::mutex mutex_;
  std::vector<StoragePut> puts_;
};

}  // namespace tessel::service
