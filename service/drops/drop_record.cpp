/*
 * Builds and edits drop records held as JSON objects. Each edit snapshots the record and changes
 * its category, tag, project or flag lists through small list helpers that keep each value once
 * and in order. It then calls settle_drop_record so the main category and the AI marks follow the
 * edited lists, and reports whether the record differs from the snapshot. The edits leave
 * updatedAt alone, so callers decide from the returned flag whether to stamp and store the record.
 */
#include "drops/drop_record.h"

#include <algorithm>

#include "core/secrets.h"

namespace tessel::service {
namespace {

using nlohmann::json;

json list_of(const std::vector<std::string>& items) {
  return json(items);
}

// Reads a JSON list as strings; anything that is not an array, null included, reads as empty.
std::vector<std::string> strings_of(const json& list) {
  return list.is_array() ? list.get<std::vector<std::string>>() : std::vector<std::string>{};
}

json text_or_null(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

// A flag kept as a timestamp: set when it turns on (an earlier time stays), null when off.
void set_stamp_flag(json& drop, const char* field, bool on, const std::string& now) {
  if (!on) {
    drop[field] = nullptr;
  } else if (drop[field].is_null()) {
    drop[field] = now;
  }
}

// Appends each item not already present and keeps the list's order; duplicates within items are
// added once, so adding [b, c, c] to [a, b] gives [a, b, c].
void add_items(json& list, const std::vector<std::string>& items) {
  std::vector<std::string> current = strings_of(list);
  for (const auto& item : items) {
    if (std::find(current.begin(), current.end(), item) == current.end()) current.push_back(item);
  }
  list = list_of(current);
}

// Drops every occurrence of each item; items not in the list are ignored.
void remove_items(json& list, const std::vector<std::string>& items) {
  std::vector<std::string> current = strings_of(list);
  std::erase_if(current, [&](const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
  });
  list = list_of(current);
}

// Keeps only the marks that also appear in allowed, in their own order, so an AI tag survives only
// while the drop still has that tag.
void keep_within(json& marks, const json& allowed) {
  std::vector<std::string> kept = strings_of(marks);
  std::vector<std::string> present = strings_of(allowed);
  std::erase_if(kept, [&](const std::string& item) {
    return std::find(present.begin(), present.end(), item) == present.end();
  });
  marks = list_of(kept);
}

// Applies the fields common to both patch shapes.
void apply_flags(json& drop, const std::optional<bool>& favorite,
                 const std::optional<bool>& archived, const std::optional<bool>& pinned,
                 const std::optional<bool>& reviewed, const std::string& now) {
  if (favorite) drop["favorite"] = *favorite;
  if (archived) drop["archived"] = *archived;
  if (pinned) set_stamp_flag(drop, "pinnedAt", *pinned, now);
  if (reviewed) set_stamp_flag(drop, "reviewedAt", *reviewed, now);
}

// Copies the list with from swapped for to, or skipped when to is absent, then keeps the first
// copy of each value: [x, y] with x renamed to y becomes [y].
void replace_item(json& list, const std::string& from, const std::optional<std::string>& to) {
  std::vector<std::string> kept;
  for (const auto& item : strings_of(list)) {
    const std::string* value = item == from ? (to ? &*to : nullptr) : &item;
    if (value && std::find(kept.begin(), kept.end(), *value) == kept.end()) kept.push_back(*value);
  }
  list = list_of(kept);
}

}  // namespace

json make_drop_record(const std::string& kind, const std::string& platform, Millis saved_at,
                      const json& added_by) {
  // savedAt and updatedAt start as the same formatted timestamp.
  std::string saved = format_timestamp(saved_at);
  return json{{"id", new_uuid()},
              {"kind", kind},
              {"platform", platform},
              {"url", nullptr},
              {"originalUrl", nullptr},
              {"title", nullptr},
              {"summary", nullptr},
              {"text", nullptr},
              {"note", nullptr},
              {"noteTruncated", false},
              {"categories", json::array()},
              {"category", nullptr},
              {"aiCategories", json::array()},
              {"tags", json::array()},
              {"aiTags", json::array()},
              {"projectIds", json::array()},
              {"favorite", false},
              {"archived", false},
              {"pinnedAt", nullptr},
              {"reviewedAt", nullptr},
              {"savedAt", saved},
              {"updatedAt", saved},
              {"deletedAt", nullptr},
              {"publishedAt", nullptr},
              {"status", "ready"},
              {"error", nullptr},
              {"author", nullptr},
              {"addedBy", added_by},
              {"slack", {{"channelId", ""}, {"permalink", nullptr}}},
              {"via", nullptr},
              {"thumbnailUrl", nullptr},
              {"media", json::array()},
              {"stats", nullptr},
              {"attachments", nullptr},
              {"file", nullptr}};
}

json added_by_record(const User& user) {
  // The name falls back to the email when the user has none.
  return {{"id", user.id},
          {"name", user.name.value_or(user.email)},
          {"image", text_or_null(user.image)}};
}

void settle_drop_record(json& drop) {
  const json& categories = drop["categories"];
  // Null or empty categories give a null main category.
  drop["category"] = categories.empty() ? json(nullptr) : categories.front();
  keep_within(drop["aiCategories"], categories);
  keep_within(drop["aiTags"], drop["tags"]);
}

bool apply_patch(json& drop, const DropPatch& patch, const std::string& now) {
  // The copy lets the return value report only real changes, so rewriting a field to its current
  // value, or pinning an already pinned drop, answers false.
  const json before = drop;
  if (patch.title) drop["title"] = text_or_null(*patch.title);
  if (patch.note) drop["note"] = text_or_null(*patch.note);
  // A full categories list wins over category when both are sent; category is then ignored.
  if (patch.categories) {
    drop["categories"] = list_of(*patch.categories);
  } else if (patch.category) {
    // The main category alone: it moves to the front; null clears the categories.
    if (*patch.category) {
      // Removing before inserting keeps the slug once: [a, b, c] with category c becomes [c, a,
      // b].
      remove_items(drop["categories"], {**patch.category});
      std::vector<std::string> categories = strings_of(drop["categories"]);
      categories.insert(categories.begin(), **patch.category);
      drop["categories"] = list_of(categories);
    } else {
      drop["categories"] = json::array();
    }
  }
  if (patch.tags) drop["tags"] = list_of(*patch.tags);
  apply_flags(drop, patch.favorite, patch.archived, patch.pinned, patch.reviewed, now);
  // Settling runs after every field, so a new categories list also prunes aiCategories and resets
  // category.
  settle_drop_record(drop);
  return drop != before;
}

bool apply_patch(json& drop, const BulkPatch& patch, const std::string& now) {
  const json before = drop;
  apply_flags(drop, patch.favorite, patch.archived, patch.pinned, patch.reviewed, now);
  // Adds run before removes, so a slug named in both addCategories and removeCategories ends up
  // off the drop.
  if (patch.add_categories) add_items(drop["categories"], *patch.add_categories);
  if (patch.remove_categories) remove_items(drop["categories"], *patch.remove_categories);
  if (patch.add_tags) add_items(drop["tags"], *patch.add_tags);
  if (patch.remove_tags) remove_items(drop["tags"], *patch.remove_tags);
  if (patch.add_to_project) add_items(drop["projectIds"], {*patch.add_to_project});
  if (patch.remove_from_project) remove_items(drop["projectIds"], {*patch.remove_from_project});
  settle_drop_record(drop);
  return drop != before;
}

bool rename_tag(json& drop, const std::string& from, const std::optional<std::string>& to) {
  const json before = drop;
  // Both tag lists are rewritten before settling, so a renamed AI tag still matches its renamed
  // tag and is kept.
  replace_item(drop["tags"], from, to);
  replace_item(drop["aiTags"], from, to);
  settle_drop_record(drop);
  return drop != before;
}

bool remove_categories(json& drop, const std::vector<std::string>& slugs) {
  const json before = drop;
  // When the main category is removed, settling promotes the next remaining one.
  remove_items(drop["categories"], slugs);
  remove_items(drop["aiCategories"], slugs);
  settle_drop_record(drop);
  return drop != before;
}

}  // namespace tessel::service
