#pragma once

#include <atomic>
#include <cstdint>

namespace tessel::service {

// The longest note a drop list carries whole. A longer one is cut there and the drop marked
// `noteTruncated`, so a list of many long notes stays small; the whole note is read from
// GET /drops/{id}/note. The test API changes it.
class ListNoteLimit {
 public:
  static constexpr std::int64_t kDefault = 20000;
  static constexpr std::int64_t kMax = 100000;

  std::int64_t chars() const { return chars_.load(); }
  void set(std::int64_t chars) { chars_.store(chars); }
  void reset() { chars_.store(kDefault); }

 private:
  std::atomic<std::int64_t> chars_{kDefault};
};

}  // namespace tessel::service
