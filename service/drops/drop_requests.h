#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "http/api_error.h"
#include "http/record_reader.h"

namespace tessel::service {

// The most tags and categories one drop carries, whichever write gives them.
constexpr std::size_t kMaxTagsPerDrop = 20;
constexpr std::size_t kMaxCategoriesPerDrop = 10;

// Body of PATCH /drops/{id}.
struct DropPatch {
  Patch<std::string> title;
  std::optional<std::vector<std::string>> categories;
  Patch<std::string> category;
  std::optional<std::vector<std::string>> tags;
  std::optional<bool> favorite;
  std::optional<bool> archived;
  std::optional<bool> pinned;
  std::optional<bool> reviewed;
  Patch<std::string> note;
};

// The `patch` of POST /drops/bulk.
struct BulkPatch {
  std::optional<bool> favorite;
  std::optional<bool> archived;
  std::optional<bool> pinned;
  std::optional<bool> reviewed;
  std::optional<std::vector<std::string>> add_categories;
  std::optional<std::vector<std::string>> remove_categories;
  std::optional<std::vector<std::string>> add_tags;
  std::optional<std::vector<std::string>> remove_tags;
  std::optional<std::string> add_to_project;
  std::optional<std::string> remove_from_project;
};

struct BulkUpdate {
  std::vector<std::string> ids;
  BulkPatch patch;
};

// Body of POST /new-drop.
struct NewDrop {
  std::optional<std::string> url;
  std::optional<std::string> note;
  std::optional<std::string> title;
  std::vector<std::string> categories;
  std::vector<std::string> tags;
  std::vector<std::string> project_ids;
};

// Body of POST /new-drop/draft.
struct NewDraft {
  std::optional<std::string> note;
  std::optional<std::string> title;
};

inline constexpr std::size_t kMaxIdsPerRequest = 500;

Outcome<DropPatch> read_drop_patch(const nlohmann::json& body);
Outcome<BulkUpdate> read_bulk_update(const nlohmann::json& body);
// {key: 1 to 500 UUIDs}, as in bulk delete, restore and purge (`ids`) and project drops
// (`dropIds`).
Outcome<std::vector<std::string>> read_id_list(const nlohmann::json& body, const char* key);
Outcome<NewDrop> read_new_drop(const nlohmann::json& body);
Outcome<NewDraft> read_new_draft(const nlohmann::json& body);

}  // namespace tessel::service
