/*
 * Sends each size and format limit of the drop, project, category and workspace endpoints twice:
 * once at the limit, where any 2xx status is expected, and once a step past it, where a 400 with a
 * named error is expected. A LimitCase holds the method, a path template and a lambda that builds
 * the body for either side, and the fixture's fill puts the seeded drop and project ids into the
 * template. Cases run in list order against the same drop, so bodies accepted at the limit change
 * the drop that later cases work on. A second test sends raw malformed JSON over its own HTTP
 * connection.
 */
#include <functional>

#include "core/secrets.h"
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

std::string repeat(const std::string& unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Distinct strings prefix0 to prefix(count-1), so tags or slugs built from them never collapse as
// duplicates.
json numbered(const std::string& prefix, std::size_t count) {
  json items = json::array();
  for (std::size_t i = 0; i < count; ++i) items.push_back(prefix + std::to_string(i));
  return items;
}

// Fresh ids from new_uuid, used where only the count and form of the ids are under test.
json uuids(std::size_t count) {
  json items = json::array();
  for (std::size_t i = 0; i < count; ++i) items.push_back(new_uuid());
  return items;
}

// A valid category list with unique slugs c0, c1 and so on and positions 0 to count-1, so only its
// length or one altered field is under test.
json categories(std::size_t count) {
  json items = json::array();
  for (std::size_t i = 0; i < count; ++i) {
    items.push_back({{"slug", "c" + std::to_string(i)},
                     {"name", "C"},
                     {"description", ""},
                     {"position", i},
                     {"autoArchive", false}});
  }
  return items;
}

// A request at a limit and the same request one step past it.
struct LimitCase {
  std::string name;
  std::string method;
  std::string path;  // {drop} and {project} are filled in
  // Called with false for the at-limit body and with true for the body one step past it.
  std::function<json(bool past)> body;
  // Most cases keep invalid_body; the two icon cases override it with bad_icon.
  std::string past_error = "invalid_body";
};

class LimitsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("limits@example.com");
    drop_ = add_drops("limits@example.com", json::array({json::object()}))[0];
    project_ = client().post("/api/tessel/projects", {{"name", "P"}}, me_).body["id"];
  }
  // path is taken by value, so the template in the case stays intact; only the first occurrence of
  // each placeholder is replaced.
  std::string fill(std::string path) const {
    for (auto [key, value] : {std::pair{"{drop}", drop_}, std::pair{"{project}", project_}}) {
      if (auto at = path.find(key); at != std::string::npos)
        path.replace(at, std::strlen(key), value);
    }
    return path;
  }
  Caller me_;
  std::string drop_;
  std::string project_;
};

TEST_F(LimitsTest, EachLimitHoldsAndOnePastItIsRefused) {
  const std::string drop = "/api/tessel/drops/{drop}";
  const std::vector<LimitCase> cases = {
      {"title", "PATCH", drop,
       [](bool past) {
         return json{{"title", std::string(past ? 501 : 500, 't')}};
       }},
      {"title counted as the client counts it", "PATCH", drop,
       [](bool past) {
         // Same 500 and 501 bound as the plain title, but each unit is several bytes, so 500 of
         // them pass only if the title is counted in characters.
         return json{{"title", repeat("\xF0\x9F\x98\x80", past ? 501 : 500)}};
       }},
      {"note", "PATCH", drop,
       [](bool past) {
         return json{{"note", std::string(past ? 100001 : 100000, 'n')}};
       }},
      {"tag count", "PATCH", drop,
       [](bool past) {
         return json{{"tags", numbered("t", past ? 21 : 20)}};
       }},
      {"tag length", "PATCH", drop,
       [](bool past) {
         return json{{"tags", {std::string(past ? 49 : 48, 'g')}}};
       }},
      {"category count", "PATCH", drop,
       [](bool past) {
         return json{{"categories", numbered("c", past ? 11 : 10)}};
       }},
      {"main category", "PATCH", drop,
       [](bool past) {
         return json{{"category", std::string(past ? 65 : 64, 'c')}};
       }},
      {"slug form", "PATCH", drop,
       [](bool past) {
         // Uppercase letters and an underscore break the slug form, while lowercase letters with a
         // hyphen keep it.
         return json{{"categories", {past ? "Not_A_Slug" : "a-slug"}}};
       }},
      {"unknown field", "PATCH", drop,
       [](bool past) {
         // color is not a drop field, so a patch holding it is refused whole.
         return past ? json{{"color", "red"}} : json{{"favorite", true}};
       }},
      {"bulk ids", "POST", "/api/tessel/drops/bulk",
       [](bool past) {
         return json{{"ids", uuids(past ? 501 : 500)}, {"patch", {{"favorite", true}}}};
       }},
      {"bulk tags", "POST", "/api/tessel/drops/bulk",
       [this](bool past) {
         // The tag of the case before makes way: the drop itself holds 20 tags at most.
         return json{{"ids", {drop_}},
                     {"patch",
                      {{"addTags", numbered("t", past ? 21 : 20)},
                       {"removeTags", {std::string(48, 'g')}}}}};
       }},
      {"bulk id form", "POST", "/api/tessel/drops/bulk-delete",
       [this](bool past) {
         // The at-limit body moves the seeded drop to the Trash; from here on, no case patches
         // that drop.
         return json{{"ids", {past ? std::string("not-a-uuid") : drop_}}};
       }},
      {"purge ids", "POST", "/api/tessel/drops/bulk-purge",
       [](bool past) {
         // For purges the step past the limit goes downward: an empty id list is refused, and one
         // well-formed id is accepted.
         return json{{"ids", past ? json::array() : uuids(1)}};
       }},
      {"project drops", "POST", "/api/tessel/projects/{project}/drops",
       [](bool past) {
         return json{{"dropIds", uuids(past ? 501 : 500)}};
       }},
      {"category name", "POST", "/api/tessel/categories",
       [](bool past) {
         return json{{"name", std::string(past ? 65 : 64, 'n')}};
       }},
      {"category description", "POST", "/api/tessel/categories",
       [](bool past) {
         return json{{"name", "n"}, {"description", std::string(past ? 301 : 300, 'd')}};
       }},
      {"category list", "PUT", "/api/tessel/categories",
       [](bool past) {
         return json{{"categories", categories(past ? 51 : 50)}};
       }},
      {"project name", "POST", "/api/tessel/projects",
       [](bool past) {
         return json{{"name", std::string(past ? 81 : 80, 'p')}};
       }},
      {"project icon text", "POST", "/api/tessel/projects",
       [](bool past) {
         return json{{"name", "p"}, {"icon", std::string(past ? 17 : 16, 'i')}};
       },
       "bad_icon"},
      {"project icon reference", "POST", "/api/tessel/projects",
       [](bool past) {
         return json{{"name", "p"}, {"icon", past ? "ph:Airplane" : "lucide:air-vent"}};
       },
       "bad_icon"},
      {"project colour", "PATCH", "/api/tessel/projects/{project}",
       [](bool past) {
         return json{{"color", past ? "mauve" : "#A0B1C2"}};
       }},
      {"project position", "PATCH", "/api/tessel/projects/{project}",
       [](bool past) {
         // The first value is the largest position accepted, and the past value is the next
         // integer up.
         return json{{"position", past ? json(9007199254740992ULL) : json(9007199254740991LL)}};
       }},
      {"category position", "PUT", "/api/tessel/categories",
       [](bool past) {
         json list = categories(1);
         list[0]["position"] = past ? json(9007199254740992ULL) : json(9007199254740991LL);
         return json{{"categories", list}};
       }},
      {"workspace name", "POST", "/api/tessel/workspaces",
       [](bool past) {
         return json{{"name", std::string(past ? 65 : 64, 'w')}};
       }},
      {"new drop address", "POST", "/api/tessel/new-drop",
       [](bool past) {
         // The prefix is 20 characters, so the whole address is 2048 characters at the limit and
         // 2049 past it.
         return json{{"url", "https://example.com/" + std::string(past ? 2029 : 2028, 'u')}};
       }},
  };
  for (const auto& limit : cases) {
    Answer at = client().send(limit.method, fill(limit.path), limit.body(false), me_);
    // Any 2xx counts as passing at the limit, because some endpoints answer 204 and others answer
    // 200 with a body.
    EXPECT_GE(at.status, 200) << limit.name << ": " << at.body;
    EXPECT_LT(at.status, 300) << limit.name << ": " << at.body;
    Answer past = client().send(limit.method, fill(limit.path), limit.body(true), me_);
    EXPECT_EQ(past.status, 400) << limit.name;
    EXPECT_EQ(past.error(), limit.past_error) << limit.name << ": " << past.body;
  }
}

TEST_F(LimitsTest, UnreadableBodiesAreRefused) {
  // A raw client on the service's port sends each body byte for byte, including text that is not
  // valid JSON.
  httplib::Client http("127.0.0.1", client().port());
  httplib::Headers headers = {{"authorization", "Bearer " + me_.token}};
  // A truncated object, an array, a bare string, and an object whose title is a number all get 400
  // invalid_body.
  for (const char* body : {"{", "[]", "\"text\"", "{\"title\": 5}"}) {
    auto answer = http.Patch(fill("/api/tessel/drops/{drop}"), headers, body, "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400) << body;
    EXPECT_EQ(json::parse(answer->body)["error"], "invalid_body") << body;
  }
}

}  // namespace
}  // namespace tessel::service::testing
