#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "db/database.h"
#include "http/api_error.h"

namespace tessel::service {

struct Category {
  std::string slug;
  std::string name;
  std::string description;
  bool auto_archive = false;
};

// The ordered categories of one workspace; positions always equal list indexes.
class CategoryStore {
 public:
  static constexpr std::size_t kMaxCategories = 50;

  CategoryStore(Database& db, std::string workspace_id)
      : db_(db), workspace_id_(std::move(workspace_id)) {}

  nlohmann::json list();
  void replace(const std::vector<Category>& categories);
  // Appends a category with a slug made from its name; 400 `too_many` at the limit.
  Outcome<nlohmann::json> create(const std::string& name, const std::string& description,
                                 bool auto_archive);
  // The starting categories of a new workspace.
  void lay_defaults();

 private:
  void insert(const Category& category, int position);
  Database& db_;
  std::string workspace_id_;
};

}  // namespace tessel::service
