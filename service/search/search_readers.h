#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "search/fts5.h"

namespace tessel::service {

// A read-only connection to the database for searches, which run outside the service lock: in
// WAL mode it reads the last committed state while the service's own connection writes.
struct SearchReader {
  explicit SearchReader(const std::filesystem::path& file);

  SQLite::Database db;
  WordTokenizer words;
};

// Readers kept for reuse; each search borrows one for as long as it runs.
class SearchReaders {
 public:
  explicit SearchReaders(std::filesystem::path file) : file_(std::move(file)) {}

  class Lease {
   public:
    Lease(SearchReaders& pool, std::unique_ptr<SearchReader> reader)
        : pool_(pool), reader_(std::move(reader)) {}
    ~Lease() { pool_.give_back(std::move(reader_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SearchReader& operator*() const { return *reader_; }
    SearchReader* operator->() const { return reader_.get(); }

   private:
    SearchReaders& pool_;
    std::unique_ptr<SearchReader> reader_;
  };

  Lease borrow();

 private:
  void give_back(std::unique_ptr<SearchReader> reader);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SearchReader>> idle_;
};

}  // namespace tessel::service
