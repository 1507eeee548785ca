#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "db/database.h"
#include "http/record_reader.h"

namespace tessel::service {

// The fields of a project request, already in stored form.
struct ProjectFields {
  std::optional<std::string> name;
  Patch<std::string> icon;
  Patch<std::string> color;
  std::optional<std::int64_t> position;
};

// The ordered projects of one workspace; positions always run 0, 1, 2, ...
class ProjectStore {
 public:
  ProjectStore(Database& db, std::string workspace_id)
      : db_(db), workspace_id_(std::move(workspace_id)) {}

  nlohmann::json list();
  std::optional<nlohmann::json> find(const std::string& id);
  nlohmann::json create(const ProjectFields& fields);
  // The changed project; a new position moves it there and closes the gap it left.
  std::optional<nlohmann::json> update(const std::string& id, const ProjectFields& fields);
  bool remove(const std::string& id);

 private:
  std::vector<std::string> ordered_ids();
  void renumber(const std::vector<std::string>& ids);
  Database& db_;
  std::string workspace_id_;
};

}  // namespace tessel::service
