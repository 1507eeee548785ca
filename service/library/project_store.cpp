/*
 * Stores one workspace's projects and keeps their positions contiguous. Every read goes through
 * list, which selects by workspace in position order. find, ordered_ids and update's existence
 * check all build on list. create appends at the end, update can move a project and renumber the
 * rest, and remove renumbers after deleting.
 */
#include "library/project_store.h"

#include <algorithm>

#include "core/secrets.h"
#include "db/columns.h"

namespace tessel::service {
namespace {

nlohmann::json text_or_null(const SQLite::Column& column) {
  // A NULL icon or color becomes JSON null rather than an empty string.
  return column.isNull() ? nlohmann::json(nullptr) : nlohmann::json(column.getString());
}

}  // namespace

nlohmann::json ProjectStore::list() {
  auto query = db_.statement(
      "SELECT id, name, icon, color, position FROM projects WHERE workspace_id = ? "
      "ORDER BY position");
  query->bind(1, workspace_id_);
  nlohmann::json projects = nlohmann::json::array();
  while (query->executeStep()) {
    projects.push_back({{"id", query->getColumn(0).getString()},
                        {"name", query->getColumn(1).getString()},
                        {"icon", text_or_null(query->getColumn(2))},
                        {"color", text_or_null(query->getColumn(3))},
                        {"position", query->getColumn(4).getInt()}});
  }
  return projects;
}

std::optional<nlohmann::json> ProjectStore::find(const std::string& id) {
  for (auto& project : list()) {
    if (project["id"] == id) return project;
  }
  return std::nullopt;
}

std::vector<std::string> ProjectStore::ordered_ids() {
  std::vector<std::string> ids;
  for (const auto& project : list()) ids.push_back(project["id"].get<std::string>());
  return ids;
}

// Writes each id's vector index as its position, so the order of ids decides the whole sequence.
// Both callers pass ids that came from ordered_ids.
void ProjectStore::renumber(const std::vector<std::string>& ids) {
  auto update = db_.statement("UPDATE projects SET position = ? WHERE id = ?");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The one prepared statement is reset before each rebinding so it can run again.
    update->reset();
    update->bind(1, static_cast<int>(i));
    update->bind(2, ids[i]);
    update->exec();
  }
}

nlohmann::json ProjectStore::create(const ProjectFields& fields) {
  std::string id = new_uuid();
  auto insert = db_.statement(
      "INSERT INTO projects (id, workspace_id, name, icon, color, position) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  insert->bind(1, id);
  insert->bind(2, workspace_id_);
  insert->bind(3, fields.name.value_or(""));
  bind_optional(*insert, 4, fields.icon.value_or(std::nullopt));
  bind_optional(*insert, 5, fields.color.value_or(std::nullopt));
  // The count of existing projects is the next free position: with 3 projects at 0..2, the new one
  // goes to 3.
  insert->bind(6, static_cast<int>(ordered_ids().size()));
  insert->exec();
  return *find(id);
}

std::optional<nlohmann::json> ProjectStore::update(const std::string& id,
                                                   const ProjectFields& fields) {
  if (!find(id)) return std::nullopt;
  if (fields.name) {
    auto update = db_.statement("UPDATE projects SET name = ? WHERE id = ?");
    update->bind(1, *fields.name);
    update->bind(2, id);
    update->exec();
  }
  if (fields.icon) {
    auto update = db_.statement("UPDATE projects SET icon = ? WHERE id = ?");
    bind_optional(*update, 1, *fields.icon);
    update->bind(2, id);
    update->exec();
  }
  if (fields.color) {
    auto update = db_.statement("UPDATE projects SET color = ? WHERE id = ?");
    bind_optional(*update, 1, *fields.color);
    update->bind(2, id);
    update->exec();
  }
  if (fields.position) {
    std::vector<std::string> ids = ordered_ids();
    // Example move: the order is a, b, c, d and a gets position 2. Removing a gives b, c, d;
    // inserting at 2 gives b, c, a, d, renumbered 0..3. A position past the end, such as 99, is
    // clamped to 3 and puts a last.
    ids.erase(std::find(ids.begin(), ids.end(), id));
    auto index = std::min<std::size_t>(static_cast<std::size_t>(*fields.position), ids.size());
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(index), id);
    renumber(ids);
  }
  return find(id);
}

bool ProjectStore::remove(const std::string& id) {
  auto remove = db_.statement("DELETE FROM projects WHERE id = ? AND workspace_id = ?");
  remove->bind(1, id);
  remove->bind(2, workspace_id_);
  if (remove->exec() == 0) return false;
  // Closes the gap: after the project at 1 of 0..3 is deleted, the remaining three get 0..2.
  renumber(ordered_ids());
  return true;
}

}  // namespace tessel::service
