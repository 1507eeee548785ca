/*
 * Stores one text per drop id in the image_texts table. set inserts or replaces it, and find reads
 * it back or answers empty when none was set.
 */
#include "drops/image_texts.h"

namespace tessel::service {

std::optional<std::string> ImageTexts::find(const std::string& drop_id) {
  auto query = db_.statement("SELECT text FROM image_texts WHERE drop_id = ?");
  query->bind(1, drop_id);
  if (!query->executeStep()) return std::nullopt;
  return query->getColumn(0).getString();
}

void ImageTexts::set(const std::string& drop_id, const std::string& text) {
  auto upsert = db_.statement(
      "INSERT INTO image_texts (drop_id, text) VALUES (?, ?) "
      "ON CONFLICT (drop_id) DO UPDATE SET text = excluded.text");
  upsert->bind(1, drop_id);
  upsert->bind(2, text);
  upsert->exec();
}

}  // namespace tessel::service
