/*
 * Keeps one workspace's categories in the categories table, keyed by workspace id and ordered by a
 * position column. list reads them back as JSON in position order. replace and lay_defaults
 * rewrite the whole set through the private insert. create first reads list to find a free slug
 * and the next position, then appends one category.
 */
#include "library/category_store.h"

#include <set>

#include "core/text.h"

namespace tessel::service {

nlohmann::json CategoryStore::list() {
  auto query = db_.statement(
      "SELECT slug, name, description, position, auto_archive FROM categories "
      "WHERE workspace_id = ? ORDER BY position");
  query->bind(1, workspace_id_);
  nlohmann::json categories = nlohmann::json::array();
  while (query->executeStep()) {
    categories.push_back({{"slug", query->getColumn(0).getString()},
                          {"name", query->getColumn(1).getString()},
                          {"description", query->getColumn(2).getString()},
                          {"position", query->getColumn(3).getInt()},
                          {"autoArchive", query->getColumn(4).getInt() != 0}});
  }
  return categories;
}

// Writes one row at the given position and shifts no other row, so the caller must choose a free
// position: replace uses the vector index, create the current count.
void CategoryStore::insert(const Category& category, int position) {
  auto insert = db_.statement(
      "INSERT INTO categories (workspace_id, slug, name, description, position, auto_archive) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  insert->bind(1, workspace_id_);
  insert->bind(2, category.slug);
  insert->bind(3, category.name);
  insert->bind(4, category.description);
  insert->bind(5, position);
  insert->bind(6, category.auto_archive ? 1 : 0);
  insert->exec();
}

void CategoryStore::replace(const std::vector<Category>& categories) {
  auto clear = db_.statement("DELETE FROM categories WHERE workspace_id = ?");
  clear->bind(1, workspace_id_);
  // Every row of the workspace is deleted before the new rows are written. The result holds
  // exactly the given categories, at positions 0, 1, 2, ... in vector order.
  clear->exec();
  for (std::size_t i = 0; i < categories.size(); ++i) insert(categories[i], static_cast<int>(i));
}

Outcome<nlohmann::json> CategoryStore::create(const std::string& name,
                                              const std::string& description, bool auto_archive) {
  nlohmann::json current = list();
  // The count comes from list before anything is written. With 50 categories already stored, the
  // request is refused and nothing changes.
  if (current.size() >= kMaxCategories) return ApiError{400, "too_many"};
  std::set<std::string> taken;
  for (const auto& category : current) taken.insert(category["slug"].get<std::string>());
  std::string base = slugify(name);
  if (base.empty()) base = "category";
  std::string slug = base;
  // Numbering starts at 2. If slugify gives recipes and both recipes and recipes-2 are taken, the
  // loop ends at recipes-3. A name that slugifies to nothing starts from category.
  for (int n = 2; taken.contains(slug); ++n) slug = base + "-" + std::to_string(n);

  int position = static_cast<int>(current.size());
  insert(Category{slug, name, description, auto_archive}, position);
  return nlohmann::json{{"slug", slug},
                        {"name", name},
                        {"description", description},
                        {"position", position},
                        {"autoArchive", auto_archive}};
}

void CategoryStore::lay_defaults() {
  const std::vector<Category> defaults = {
      {"articles", "Articles", "Essays, news and long reads", false},
      {"videos", "Videos", "Talks, tutorials and clips", false},
      {"tools", "Tools", "Apps, libraries and services worth trying", false},
      {"inspiration", "Inspiration", "Design, art and ideas to come back to", false},
      {"recipes", "Recipes", "Things to cook", false},
  };
  replace(defaults);
}

}  // namespace tessel::service
