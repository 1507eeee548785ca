#include "search/search_readers.h"

namespace tessel::service {
namespace {

// More idle readers than this are closed: a few searches at once is the usual load.
constexpr std::size_t kIdleReaders = 4;

}  // namespace

SearchReader::SearchReader(const std::filesystem::path& file)
    : db(file.string(), SQLite::OPEN_READONLY), words(db) {
  db.setBusyTimeout(5000);
  register_match_ranges(db);
  register_match_weight(db);
}

SearchReaders::Lease SearchReaders::borrow() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto reader = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(reader));
    }
  }
  return Lease(*this, std::make_unique<SearchReader>(file_));
}

void SearchReaders::give_back(std::unique_ptr<SearchReader> reader) {
  std::lock_guard lock(mutex_);
  if (idle_.size() < kIdleReaders) idle_.push_back(std::move(reader));
}

}  // namespace tessel::service
