/*
 * Serves the workspace's category list: reading it, replacing it whole, or adding one category. A
 * full save checks each entry, refuses repeated slugs and orders entries by their `position`. In
 * one write transaction it then replaces the stored list and strips removed slugs from every drop
 * that holds them in `categories` or `aiCategories`. Creating a single category passes the name
 * and options to the store and returns its refusal if it gives one.
 */
#include "library/category_routes.h"

#include <algorithm>
#include <set>

#include "core/text.h"
#include "drops/drop_record.h"
#include "drops/drop_store.h"
#include "http/record_reader.h"
#include "library/category_store.h"

namespace tessel::service {
namespace {

constexpr TextLimits kName{.min = 1, .max = 64, .trim = true};
constexpr TextLimits kDescription{.min = 0, .max = 300, .trim = true};

struct Placed {
  std::int64_t position;
  Category category;
};

// Every field is required here. Position and autoArchive are checked for presence by hand, because
// only optional readers exist for them. Position is handed back through the out parameter, since
// the Category built below does not carry it.
Outcome<Category> read_category(const nlohmann::json& body, std::int64_t& position) {
  RecordReader record(body, {"slug", "name", "description", "position", "autoArchive"});
  auto slug = record.required_text("slug", {.min = 1, .max = 64});
  // The slug is also checked with is_slug, so text within the limits that is not a valid slug
  // still fails as "slug".
  if (slug && !is_slug(*slug)) record.fail("slug");
  auto name = record.required_text("name", kName);
  auto description = record.required_text("description", kDescription);
  if (!record.failed() && !record.has("position")) record.fail("position");
  auto place = record.optional_integer("position", 0, kMaxSafeInteger);
  if (!record.failed() && !record.has("autoArchive")) record.fail("autoArchive");
  auto auto_archive = record.optional_flag("autoArchive");
  if (record.failed()) return record.error();
  // Reached only when no field failed, so every optional above holds a value.
  position = *place;
  return Category{*slug, *name, *description, *auto_archive};
}

Reply list_categories(Call& call) {
  return Reply::json({{"categories", CategoryStore(call.db(), call.workspace_id()).list()}});
}

// A category left out of the list is gone from every drop too, in the same write, the Trash
// included: otherwise the next full load would bring it back.
void strip_categories(Call& call, WriteTransaction& write, const std::vector<std::string>& slugs) {
  DropStore drops(call.db(), call.workspace_id());
  for (auto& drop : drops.holding({"categories", "aiCategories"}, slugs)) {
    if (remove_categories(drop, slugs)) drops.update(write, drop);
  }
}

// The whole list is sent each time; it is stored in the order of its positions.
Reply save_categories(Call& call) {
  RecordReader record(call.body, {"categories"});
  const nlohmann::json* list = record.raw("categories");
  // The list must be a non-empty array of at most kMaxCategories entries, so one save cannot leave
  // the workspace with no categories.
  if (!record.failed() && (!list || !list->is_array() || list->empty() ||
                           list->size() > CategoryStore::kMaxCategories)) {
    record.fail("categories");
  }
  if (record.failed()) return record.error();
  std::vector<Placed> placed;
  std::set<std::string> slugs;
  for (const auto& entry : *list) {
    std::int64_t position = 0;
    auto category = read_category(entry, position);
    // The first bad entry refuses the whole save, before anything is written.
    if (!category.ok()) return category.error();
    // A repeated slug refuses the save as "categories".
    if (!slugs.insert(category->slug).second) return invalid_body("categories");
    placed.push_back({position, std::move(category).value()});
  }
  // The sort is stable, so equal positions keep the order sent. Positions 2, 0, 2 for a, b, c
  // store b, a, c.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.position < b.position; });
  std::vector<Category> categories;
  for (auto& entry : placed) categories.push_back(std::move(entry.category));

  CategoryStore store(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  std::vector<std::string> removed;
  // Removed slugs are found by comparing the stored list, read before the replace, with the new
  // set.
  for (const auto& category : store.list()) {
    std::string slug = category["slug"].get<std::string>();
    if (!slugs.contains(slug)) removed.push_back(std::move(slug));
  }
  store.replace(categories);
  strip_categories(call, write, removed);
  // The replace and the drop updates are committed together in this one transaction.
  write.commit();
  return Reply::json({{"categories", store.list()}});
}

Reply create_category(Call& call) {
  RecordReader record(call.body, {"name", "description", "autoArchive"});
  auto name = record.required_text("name", kName);
  auto description = record.optional_text("description", kDescription);
  auto auto_archive = record.optional_flag("autoArchive");
  if (record.failed()) return record.error();
  CategoryStore store(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  // The description defaults to empty and auto-archive to off. If the store refuses, its refusal
  // is returned and the transaction is not committed.
  auto category = store.create(*name, description.value_or(""), auto_archive.value_or(false));
  if (!category.ok()) return category.error();
  write.commit();
  return Reply::json(category.value());
}

}  // namespace

void add_category_routes(Router& router) {
  router.get("/api/tessel/categories", Access::InWorkspace, list_categories);
  router.put("/api/tessel/categories", Access::InWorkspace, save_categories);
  router.post("/api/tessel/categories", Access::InWorkspace, create_category);
}

}  // namespace tessel::service
