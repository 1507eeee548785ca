/*
 * Turns request bodies into typed patches and new-drop requests. Each reader names the keys it
 * accepts and reads every field, so all failures collect in the RecordReader. It checks for
 * failure once, and only then copies values out. Patch fields keep an absent value apart from an
 * explicit null, so updates can clear a field.
 */
#include "drops/drop_requests.h"

#include "drops/links.h"

namespace tessel::service {
namespace {

// Titles are trimmed before their checks; notes are kept as typed.
constexpr TextLimits kTitle{.min = 0, .max = 500, .trim = true};
constexpr TextLimits kNote{.min = 0, .max = 100000};

// A blank title is no title.
Patch<std::string> blank_as_null(Patch<std::string> value) {
  // Because titles are trimmed, a title of only spaces arrives empty and becomes an explicit null,
  // which clears the field; an absent value stays absent.
  if (value && *value && (*value)->empty()) return std::optional<std::string>{};
  return value;
}

}  // namespace

Outcome<DropPatch> read_drop_patch(const nlohmann::json& body) {
  RecordReader record(body, {"title", "categories", "category", "tags", "favorite", "archived",
                             "pinned", "reviewed", "note"});
  DropPatch patch;
  patch.title = blank_as_null(record.nullable_text("title", kTitle));
  patch.categories = record.optional_list("categories", 0, kMaxCategoriesPerDrop, as_slug);
  // Category goes through the same blank check, so an empty category clears the categories in
  // apply_patch.
  patch.category = blank_as_null(record.nullable_text("category", {.max = 64, .trim = true}));
  patch.tags = record.optional_list("tags", 0, kMaxTagsPerDrop, as_tag);
  patch.favorite = record.optional_flag("favorite");
  patch.archived = record.optional_flag("archived");
  patch.pinned = record.optional_flag("pinned");
  patch.reviewed = record.optional_flag("reviewed");
  patch.note = record.nullable_text("note", kNote);
  if (record.failed()) return record.error();
  return patch;
}

Outcome<BulkUpdate> read_bulk_update(const nlohmann::json& body) {
  RecordReader record(body, {"ids", "patch"});
  auto ids = record.required_list("ids", 1, kMaxIdsPerRequest, as_uuid);
  const nlohmann::json* raw_patch = record.raw("patch");
  // A missing patch is reported only when ids read cleanly, and either failure returns before
  // raw_patch is dereferenced.
  if (!record.failed() && !raw_patch) record.fail("patch");
  if (record.failed()) return record.error();

  RecordReader fields(*raw_patch, {"favorite", "archived", "pinned", "reviewed", "addCategories",
                                   "removeCategories", "addTags", "removeTags", "addToProject",
                                   "removeFromProject"});
  // A patch object with no keys is refused outright, before any of its fields is read.
  if (!fields.failed() && fields.size() == 0) return ApiError{400, "empty_patch"};
  BulkUpdate update{std::move(*ids), {}};
  BulkPatch& patch = update.patch;
  patch.favorite = fields.optional_flag("favorite");
  patch.archived = fields.optional_flag("archived");
  patch.pinned = fields.optional_flag("pinned");
  patch.reviewed = fields.optional_flag("reviewed");
  // Bulk lists need at least one entry, unlike the per-drop lists, which may be empty.
  patch.add_categories = fields.optional_list("addCategories", 1, kMaxCategoriesPerDrop, as_slug);
  patch.remove_categories =
      fields.optional_list("removeCategories", 1, kMaxCategoriesPerDrop, as_slug);
  patch.add_tags = fields.optional_list("addTags", 1, kMaxTagsPerDrop, as_tag);
  patch.remove_tags = fields.optional_list("removeTags", 1, kMaxTagsPerDrop, as_tag);
  for (auto [key, slot] : {std::pair{"addToProject", &patch.add_to_project},
                           std::pair{"removeFromProject", &patch.remove_from_project}}) {
    // A project id must be 1 to 36 characters and a UUID; anything else fails under its own key.
    auto id = fields.optional_text(key, {.min = 1, .max = 36});
    if (id) {
      *slot = as_uuid(*id);
      if (!*slot) fields.fail(key);
    }
  }
  if (fields.failed()) return fields.error();
  return update;
}

Outcome<std::vector<std::string>> read_id_list(const nlohmann::json& body, const char* key) {
  RecordReader record(body, {key});
  auto ids = record.required_list(key, 1, kMaxIdsPerRequest, as_uuid);
  if (record.failed()) return record.error();
  return std::move(*ids);
}

Outcome<NewDrop> read_new_drop(const nlohmann::json& body) {
  RecordReader record(body, {"url", "note", "title", "categories", "tags", "projectIds"});
  NewDrop drop;
  auto url = record.nullable_text("url", {.min = 1, .max = 2048, .trim = true});
  auto note = record.nullable_text("note", kNote);
  auto title = blank_as_null(record.nullable_text("title", kTitle));
  drop.categories =
      record.optional_list("categories", 0, 10, as_slug).value_or(std::vector<std::string>{});
  drop.tags = record.optional_list("tags", 0, 20, as_tag).value_or(std::vector<std::string>{});
  drop.project_ids =
      record.optional_list("projectIds", 0, 20, as_uuid).value_or(std::vector<std::string>{});
  if (record.failed()) return record.error();
  // value_or flattens an explicit null into absent, since a new drop has nothing to clear.
  drop.url = url.value_or(std::nullopt);
  drop.note = note.value_or(std::nullopt);
  drop.title = title.value_or(std::nullopt);
  if (drop.url && !is_web_link(*drop.url)) return invalid_body("url");
  // A note of only spaces, tabs and line breaks counts as blank; with no url either, the request
  // is refused on note.
  bool blank_note = !drop.note || drop.note->find_first_not_of(" \t\r\n") == std::string::npos;
  if (!drop.url && blank_note) return invalid_body("note");
  return drop;
}

Outcome<NewDraft> read_new_draft(const nlohmann::json& body) {
  RecordReader record(body, {"note", "title"});
  auto note = record.nullable_text("note", kNote);
  auto title = blank_as_null(record.nullable_text("title", kTitle));
  if (record.failed()) return record.error();
  // A draft may start with neither note nor title; committing it later discards it if it is still
  // blank.
  return NewDraft{note.value_or(std::nullopt), title.value_or(std::nullopt)};
}

}  // namespace tessel::service
