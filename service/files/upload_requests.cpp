/*
 * Reads the JSON bodies of the upload routes strictly. Each reader names to RecordReader the keys
 * it accepts and reads every field before asking whether any failed; only then does it return the
 * reader's error or fill its request struct. Part numbers must lie from 1 to kMaxParts, listed
 * parts must ascend, and projectId is merged into projectIds.
 */
#include "files/upload_requests.h"

#include <algorithm>

#include "files/upload_settings.h"
#include "http/record_reader.h"

namespace tessel::service {
namespace {

constexpr std::size_t kMaxPartUrlsPerRequest = 100;

// Only lowercase hex is taken, so a digest written in uppercase is refused.
bool is_sha256_hex(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A media type goes out again as a header: printable ASCII only.
bool is_header_safe(std::string_view text) {
  // Only space through tilde passes, so control characters such as CR and LF can't reach the
  // Content-Type answered for a PUT.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::optional<int> part_number(const nlohmann::json& value) {
  // Floats and strings are refused. The value is read as 64-bit before the range check, so a huge
  // number can't wrap in the cast to int.
  if (!value.is_number_integer()) return std::nullopt;
  std::int64_t number = value.get<std::int64_t>();
  if (number < 1 || number > kMaxParts) return std::nullopt;
  return static_cast<int>(number);
}

// An id that may be absent or null.
std::optional<std::string> optional_uuid(RecordReader& record, const char* key) {
  auto text = record.nullable_text(key, {.min = 1, .max = 36});
  // An absent key and JSON null both give no id; a present string that is not a UUID fails the
  // record.
  if (!text || !*text) return std::nullopt;
  auto id = as_uuid(**text);
  if (!id) record.fail(key);
  return id;
}

std::optional<std::vector<ReceivedPart>> read_parts(const nlohmann::json* list,
                                                    RecordReader& record) {
  // A missing parts list reads as empty.
  if (!list) return std::vector<ReceivedPart>{};
  if (!list->is_array() || list->size() > static_cast<std::size_t>(kMaxParts)) {
    record.fail("parts");
    return std::nullopt;
  }
  std::vector<ReceivedPart> parts;
  for (const auto& entry : *list) {
    RecordReader item(entry, {"partNumber", "etag"});
    const nlohmann::json* number_value = item.raw("partNumber");
    // A missing or out-of-range number becomes 0, which is refused below.
    int number = number_value ? part_number(*number_value).value_or(0) : 0;
    auto etag = item.required_text("etag", {.min = 1, .max = 200});
    // Numbers must strictly ascend, so 1,2,2 and 2,1 are both refused.
    if (item.failed() || number == 0 || (!parts.empty() && number <= parts.back().number)) {
      record.fail("parts");
      return std::nullopt;
    }
    // The body carries no sizes, so the size is left at 0; check_parts compares against the stored
    // sizes.
    parts.push_back({number, 0, std::move(*etag)});
  }
  return parts;
}

}  // namespace

Outcome<BeginUpload> read_begin_upload(const nlohmann::json& body) {
  RecordReader record(body, {"name", "size", "mime", "sha256", "dropId"});
  BeginUpload begin;
  auto name = record.required_text("name", {.min = 1, .max = 255, .trim = true});
  // size is required but read as optional, so its absence is failed by hand.
  if (!record.failed() && !record.has("size")) record.fail("size");
  auto size = record.optional_integer("size", 1, kMaxSafeInteger);
  // mime may be empty; begin_upload then answers application/octet-stream.
  auto mime = record.required_text("mime", {.max = 255});
  if (mime && !is_header_safe(*mime)) record.fail("mime");
  auto sha256 = record.optional_text("sha256", {.min = 64, .max = 64});
  if (sha256 && !is_sha256_hex(*sha256)) record.fail("sha256");
  begin.drop_id = optional_uuid(record, "dropId");
  if (record.failed()) return record.error();
  begin.name = std::move(*name);
  begin.size = *size;
  begin.mime = std::move(*mime);
  begin.sha256 = std::move(sha256);
  return begin;
}

Outcome<std::vector<int>> read_part_numbers(const nlohmann::json& body) {
  RecordReader record(body, {"partNumbers"});
  const nlohmann::json* list = record.raw("partNumbers");
  if (record.failed()) return record.error();
  if (!list || !list->is_array() || list->empty() || list->size() > kMaxPartUrlsPerRequest) {
    return invalid_body("partNumbers");
  }
  std::vector<int> numbers;
  for (const auto& value : *list) {
    std::optional<int> number = part_number(value);
    if (!number) return invalid_body("partNumbers");
    // Duplicates are dropped and first-seen order is kept, so [3,1,3] gives [3,1].
    if (std::find(numbers.begin(), numbers.end(), *number) == numbers.end()) {
      numbers.push_back(*number);
    }
  }
  return numbers;
}

Outcome<CompleteUpload> read_complete_upload(const nlohmann::json& body) {
  RecordReader record(
      body, {"parts", "projectId", "projectIds", "categories", "tags", "note", "parentDropId"});
  CompleteUpload complete;
  auto parts = read_parts(record.raw("parts"), record);
  auto project_id = optional_uuid(record, "projectId");
  // An absent list reads as empty.
  auto project_ids =
      record.optional_list("projectIds", 0, 20, as_uuid).value_or(std::vector<std::string>{});
  complete.categories =
      record.optional_list("categories", 0, 10, as_slug).value_or(std::vector<std::string>{});
  complete.tags = record.optional_list("tags", 0, 20, as_tag).value_or(std::vector<std::string>{});
  auto note = record.nullable_text("note", {.max = 100000});
  complete.parent_drop_id = optional_uuid(record, "parentDropId");
  if (record.failed()) return record.error();
  complete.parts = std::move(*parts);
  // projectId goes first unless projectIds already has it; for example, B with [A] gives [B, A].
  // The merged list can then exceed 20, which is checked next.
  if (project_id &&
      std::find(project_ids.begin(), project_ids.end(), *project_id) == project_ids.end()) {
    project_ids.insert(project_ids.begin(), *project_id);
  }
  if (project_ids.size() > 20) return invalid_body("projectIds");
  complete.project_ids = std::move(project_ids);
  // A null note and a missing note both end as no note.
  complete.note = note.value_or(std::nullopt);
  return complete;
}

}  // namespace tessel::service
