/*
 * Turns a parsed scenario into stored users, workspaces, categories, projects, settings and drops,
 * all through one Database and the one WriteTransaction that apply_scenario opens. apply_scenario
 * checks the top-level shape, then hands the users and then each workspace to a ScenarioWriter. It
 * commits only when every part was accepted; the first refusal returns its ApiError at once.
 * Inside a workspace the order is: workspace, members, categories, projects, settings, drops.
 * Drops come last because they look up projects by name in the map the project step fills.
 */
#include "seed/scenario.h"

#include <map>

#include "auth/accounts.h"
#include "auth/sessions.h"
#include "drops/drop_record.h"
#include "drops/drop_store.h"
#include "drops/image_texts.h"
#include "http/record_reader.h"
#include "library/category_store.h"
#include "library/project_fields.h"
#include "library/project_store.h"
#include "library/settings_store.h"
#include "workspaces/workspace_store.h"

namespace tessel::service {
namespace {

using nlohmann::json;

class ScenarioWriter {
 public:
  ScenarioWriter(Database& db, WriteTransaction& write) : db_(db), write_(write) {}

  std::optional<ApiError> users(const json& list, json& answer);
  std::optional<ApiError> workspace(const json& spec, json& answer);

 private:
  std::optional<User> user(const json& email);
  std::optional<ApiError> categories(const std::string& workspace_id, const json& list);
  std::optional<ApiError> projects(const std::string& workspace_id, const json& list,
                                   std::map<std::string, std::string>& ids);
  std::optional<ApiError> drop(const std::string& workspace_id, const json& spec,
                               const User& default_author,
                               const std::map<std::string, std::string>& projects, json& drop_ids);

  Database& db_;
  WriteTransaction& write_;
};

// Looks up an existing user by e-mail. A non-string value, or an address normalised_email rejects,
// yields nullopt, which callers turn into a refusal under their own field name.
std::optional<User> ScenarioWriter::user(const json& email) {
  if (!email.is_string()) return std::nullopt;
  auto address = normalised_email(email.get<std::string>());
  return address ? UserStore(db_).by_email(*address) : std::nullopt;
}

std::optional<ApiError> ScenarioWriter::users(const json& list, json& answer) {
  for (const auto& spec : list) {
    RecordReader record(spec, {"email", "name", "image", "signIn"});
    auto raw_email = record.required_text("email", {.min = 1, .max = 254});
    auto name = record.nullable_text("name", {.min = 1, .max = 80, .trim = true});
    auto image = record.nullable_text("image", {.min = 1, .max = 2048});
    auto sign_in = record.optional_flag("signIn");
    if (record.failed()) return record.error();
    auto email = normalised_email(*raw_email);
    if (!email) return invalid_body("email");
    // An absent name or image and a null one both reach find_or_create_account as nullopt, because
    // value_or flattens the nested optional.
    User user = find_or_create_account(db_, *email, write_.now(), name.value_or(std::nullopt),
                                       image.value_or(std::nullopt));
    // personalWorkspaceId reports the account's active workspace as it stands here, before any
    // workspace spec with active can change it.
    json entry = {
        {"id", user.id}, {"email", user.email}, {"personalWorkspaceId", user.active_workspace_id}};
    // A session token is opened only for a spec with signIn true; an absent or false flag leaves
    // the entry without a token.
    if (sign_in.value_or(false)) entry["token"] = SessionStore(db_).open(user.id, write_.now());
    answer.push_back(entry);
  }
  return std::nullopt;
}

std::optional<ApiError> ScenarioWriter::categories(const std::string& workspace_id,
                                                   const json& list) {
  // The list must be a non-empty array no longer than CategoryStore::kMaxCategories, so an empty
  // list is refused rather than clearing the categories.
  if (!list.is_array() || list.empty() || list.size() > CategoryStore::kMaxCategories) {
    return invalid_body("categories");
  }
  // Every entry is read and checked before replace runs, so one bad entry refuses the list without
  // touching the workspace's categories.
  std::vector<Category> categories;
  for (const auto& spec : list) {
    RecordReader record(spec, {"slug", "name", "description", "autoArchive"});
    auto slug = record.required_text("slug", {.min = 1, .max = 64});
    auto name = record.required_text("name", {.min = 1, .max = 64, .trim = true});
    auto description = record.optional_text("description", {.max = 300, .trim = true});
    auto auto_archive = record.optional_flag("autoArchive");
    if (record.failed()) return record.error();
    if (!as_slug(*slug)) return invalid_body("slug");
    categories.push_back({*slug, *name, description.value_or(""), auto_archive.value_or(false)});
  }
  CategoryStore(db_, workspace_id).replace(categories);
  return std::nullopt;
}

std::optional<ApiError> ScenarioWriter::projects(const std::string& workspace_id, const json& list,
                                                 std::map<std::string, std::string>& ids) {
  if (!list.is_array()) return invalid_body("projects");
  ProjectStore store(db_, workspace_id);
  for (const auto& spec : list) {
    auto fields = read_project_fields(spec, true);
    if (!fields.ok()) return fields.error();
    json project = store.create(fields.value());
    // The map is keyed by the name create returned, and drop specs name projects by that name. Two
    // projects with one name leave only the later id.
    ids[project["name"].get<std::string>()] = project["id"].get<std::string>();
  }
  return std::nullopt;
}

// A drop spec is a partial drop record; `projects` names projects of the same workspace and
// `addedBy` is a member's e-mail address; `imageText` is the text read from a picture drop.
std::optional<ApiError> ScenarioWriter::drop(const std::string& workspace_id, const json& spec,
                                             const User& default_author,
                                             const std::map<std::string, std::string>& projects,
                                             json& drop_ids) {
  if (!spec.is_object()) return invalid_body("drops");
  User author = default_author;
  if (spec.contains("addedBy")) {
    auto member = user(spec["addedBy"]);
    if (!member) return invalid_body("addedBy");
    author = *member;
  }
  // The record starts as a web link added now by the author. The loop below may only overwrite
  // keys this record already has, so an unknown key is refused under its own name.
  json drop = make_drop_record("link", "web", write_.now(), added_by_record(author));
  std::optional<std::string> image_text;
  for (const auto& [key, value] : spec.items()) {
    if (key == "addedBy") continue;
    if (key == "imageText") {
      if (!value.is_string()) return invalid_body("imageText");
      image_text = value.get<std::string>();
      continue;
    }
    if (key == "projects") {
      for (const auto& name : value) {
        // Each project name must be a string found in this workspace's map; an unknown name
        // refuses the whole scenario.
        auto found = name.is_string() ? projects.find(name.get<std::string>()) : projects.end();
        if (found == projects.end()) return invalid_body("projects");
        drop["projectIds"].push_back(found->second);
      }
      continue;
    }
    if (!drop.contains(key)) return invalid_body(key);
    drop[key] = value;
  }
  // After the overrides, the id must be a string that as_uuid accepts, whether it came from the
  // spec or from make_drop_record.
  if (!drop["id"].is_string() || !as_uuid(drop["id"].get<std::string>())) return invalid_body("id");
  settle_drop_record(drop);
  DropStore(db_, workspace_id).insert(write_, drop);
  // The image text is stored only after the insert, keyed by the drop's id.
  if (image_text) ImageTexts(db_).set(drop["id"].get<std::string>(), *image_text);
  drop_ids.push_back(drop["id"]);
  return std::nullopt;
}

std::optional<ApiError> ScenarioWriter::workspace(const json& spec, json& answer) {
  RecordReader record(spec, {"personalOf", "name", "owner", "members", "active", "categories",
                             "projects", "drops", "settings"});
  if (record.failed()) return record.error();
  WorkspaceStore workspaces(db_);
  std::string workspace_id;
  std::optional<User> owner;
  // With personalOf, the user's personal workspace is reused and name and owner are not read;
  // otherwise a new workspace is created with the named owner.
  if (record.has("personalOf")) {
    owner = user(spec["personalOf"]);
    if (!owner) return invalid_body("personalOf");
    workspace_id = *workspaces.personal_workspace(owner->id);
  } else {
    auto name = record.required_text("name", {.min = 1, .max = 64, .trim = true});
    if (record.failed()) return record.error();
    owner = user(spec.value("owner", json()));
    if (!owner) return invalid_body("owner");
    workspace_id = workspaces.create(*name, false, owner->id, write_.now());
  }
  // Members default to an empty list. Each member must be an object with a known user's email and
  // a role of admin or member; the role is member when absent.
  const json members = spec.value("members", json::array());
  if (!members.is_array()) return invalid_body("members");
  for (const auto& member : members) {
    if (!member.is_object()) return invalid_body("members");
    auto who = user(member.value("email", json()));
    std::string role = member.value("role", "member");
    if (!who || (role != "admin" && role != "member")) return invalid_body("members");
    workspaces.add_member(workspace_id, who->id, role, write_.now());
    // With active set, every member and the owner get this workspace as their active one, so a
    // later workspace with active overrides an earlier one.
    if (spec.value("active", false)) UserStore(db_).set_active_workspace(who->id, workspace_id);
  }
  if (spec.value("active", false)) UserStore(db_).set_active_workspace(owner->id, workspace_id);
  if (spec.contains("categories")) {
    if (auto refused = categories(workspace_id, spec["categories"])) return refused;
  }
  // Filled by projects and read by drop, so it must be built before any drop spec is handled.
  std::map<std::string, std::string> project_ids;
  if (spec.contains("projects")) {
    if (auto refused = projects(workspace_id, spec["projects"], project_ids)) return refused;
  }
  if (spec.contains("settings")) {
    if (!spec["settings"].is_object()) return invalid_body("settings");
    auto patch = read_settings_patch(spec["settings"]);
    if (!patch.ok()) return patch.error();
    SettingsStore(db_, workspace_id).apply(patch.value());
  }
  json drop_ids = json::array();
  const json drops = spec.value("drops", json::array());
  if (!drops.is_array()) return invalid_body("drops");
  for (const auto& drop_spec : drops) {
    if (auto refused = drop(workspace_id, drop_spec, *owner, project_ids, drop_ids)) {
      return refused;
    }
  }
  answer.push_back({{"id", workspace_id},
                    {"name", workspaces.record(workspace_id, "owner")["name"]},
                    {"projects", project_ids},
                    {"dropIds", drop_ids}});
  return std::nullopt;
}

}  // namespace

Outcome<json> apply_scenario(Database& db, const json& scenario, Millis now) {
  RecordReader record(scenario, {"users", "workspaces"});
  if (record.failed()) return record.error();
  WriteTransaction write(db, now);
  ScenarioWriter writer(db, write);
  json answer = {{"users", json::array()}, {"workspaces", json::array()}};
  const json users = scenario.value("users", json::array());
  const json workspaces = scenario.value("workspaces", json::array());
  if (!users.is_array()) return invalid_body("users");
  if (!workspaces.is_array()) return invalid_body("workspaces");
  // Users go first so that workspaces can name them by e-mail as owner, member, personalOf or
  // addedBy.
  if (auto refused = writer.users(users, answer["users"])) return *refused;
  for (const auto& spec : workspaces) {
    if (auto refused = writer.workspace(spec, answer["workspaces"])) return *refused;
  }
  // Reached only after every user and workspace was accepted; any refusal returns before it.
  write.commit();
  return answer;
}

}  // namespace tessel::service
