/*
 * Tests drop comments and mentions over a seeded team: Ann as owner, Cat as admin, and Bob and Dan
 * as members. SetUp keys each caller and user id by the first three letters of the email, so tests
 * name people as ann, bob, cat and dan. Writes go through the service, while some checks read or
 * change the SQLite file directly through database(). The last test calls mentions_in and
 * readable_text without any service.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include "comments/mentions.h"
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

// A team of an owner, an admin and two members, one shared drop and one in the Trash.
class CommentsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Every seeded person signs in, so the seed answer carries a token for each user.
    auto person = [](const char* email, const char* name) {
      return json{{"email", email}, {"name", name}, {"image", nullptr}, {"signIn", true}};
    };
    json seeded =
        client().seed({{"users",
                        {person("ann@example.com", "Ann"), person("bob@example.com", "Bob"),
                         person("cat@example.com", "Cat"), person("dan@example.com", "Dan")}},
                       {"workspaces",
                        {{{"name", "Team"},
                          {"owner", "ann@example.com"},
                          {"active", true},
                          {"members",
                           {{{"email", "bob@example.com"}, {"role", "member"}},
                            {{"email", "cat@example.com"}, {"role", "admin"}},
                            {{"email", "dan@example.com"}, {"role", "member"}}}},
                          {"drops",
                           {{{"title", "Shared"}},
                            {{"title", "Gone"}, {"deletedAt", "2025-01-01T00:00:00Z"}}}}}}}});
    for (const auto& user : seeded["users"]) {
      callers_[user["email"].get<std::string>().substr(0, 3)] =
          client().caller_of(user["token"].get<std::string>());
      ids_[user["email"].get<std::string>().substr(0, 3)] = user["id"].get<std::string>();
    }
    // dropIds follow the order of the seeded drops: Shared first, Gone second.
    drop_ = seeded["workspaces"][0]["dropIds"][0];
    trashed_ = seeded["workspaces"][0]["dropIds"][1];
  }
  Answer post(const std::string& who, const std::string& body, const std::string& drop = "") {
    // An empty drop argument means the shared drop.
    return client().send("POST", "/api/tessel/drops/" + (drop.empty() ? drop_ : drop) + "/comments",
                         json{{"body", body}}, callers_.at(who));
  }
  Answer list(const std::string& who) {
    return client().get("/api/tessel/drops/" + drop_ + "/comments", callers_.at(who));
  }
  Answer edit(const std::string& who, const std::string& id, const std::string& body) {
    return client().send("PATCH", "/api/tessel/comments/" + id, json{{"body", body}},
                         callers_.at(who));
  }
  Answer remove(const std::string& who, const std::string& id) {
    return client().send("DELETE", "/api/tessel/comments/" + id, std::nullopt, callers_.at(who));
  }
  SQLite::Database database() const {
    // Opens the service's database file directly, alongside the running service, to read or change
    // rows the API does not expose.
    return SQLite::Database(data_folder() / "tessel.db", SQLite::OPEN_READWRITE);
  }
  std::map<std::string, Caller> callers_;
  std::map<std::string, std::string> ids_;
  std::string drop_;
  std::string trashed_;
};

TEST_F(CommentsTest, MembersCommentEditOwnAndTheAuthorOrAnAdminDeletes) {
  Answer posted = post("bob", "  First thought  ");
  ASSERT_EQ(posted.status, 200);
  // The stored body is trimmed of surrounding spaces.
  EXPECT_EQ(posted.body["body"], "First thought");
  EXPECT_EQ(posted.body["author"], (json{{"name", "Bob"}, {"image", nullptr}}));
  EXPECT_TRUE(posted.body["mine"]);
  EXPECT_TRUE(posted.body["editedAt"].is_null());
  const std::string id = posted.body["id"];
  ASSERT_EQ(post("ann", "Second").status, 200);

  json seen = list("ann").body["comments"];
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]["id"], id);  // oldest first
  EXPECT_FALSE(seen[0]["mine"]);
  EXPECT_TRUE(seen[1]["mine"]);

  // Only the author may edit, so even the owner is refused on Bob's comment.
  EXPECT_EQ(edit("ann", id, "Not yours").error(), "forbidden");
  Answer edited = edit("bob", id, "First thought, revised");
  EXPECT_EQ(edited.body["body"], "First thought, revised");
  // An edit sets editedAt.
  EXPECT_TRUE(edited.body["editedAt"].is_string());

  EXPECT_EQ(remove("dan", id).error(), "forbidden");  // another member
  EXPECT_EQ(remove("cat", id).status, 204);           // an admin
  // With Bob's comment gone, Ann's is the only one left, at index 0.
  const std::string ann_comment = list("bob").body["comments"][0]["id"];
  EXPECT_EQ(remove("ann", ann_comment).status, 204);  // the author (and owner)
  EXPECT_EQ(list("bob").body["comments"], json::array());
  // Deleting the same comment again answers 404.
  EXPECT_EQ(remove("ann", ann_comment).status, 404);
}

TEST_F(CommentsTest, RefusesBadBodiesAndDropsOutsideTheWorkspaceOrInTheTrash) {
  // Empty, whitespace-only and 4001-character bodies are refused, while 4000 characters is
  // accepted.
  for (const auto& body : {std::string{}, std::string{"   \n "}, std::string(4001, 'x')}) {
    Answer refused = post("bob", body);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.error(), "invalid_body");
  }
  EXPECT_EQ(post("bob", std::string(4000, 'x')).status, 200);
  // A comment body with an unknown field is refused.
  Answer extra = client().send("POST", "/api/tessel/drops/" + drop_ + "/comments",
                               json{{"body", "hi"}, {"pinned", true}}, callers_.at("bob"));
  EXPECT_EQ(extra.error(), "invalid_body");
  // A trashed drop answers 404, the same as a missing one.
  EXPECT_EQ(post("bob", "on the Trash", trashed_).status, 404);
  EXPECT_EQ(post("bob", "nowhere", "00000000-0000-4000-8000-000000000000").status, 404);

  // Someone outside the team reaches neither the drop nor its comments.
  Caller stranger = new_user("eve@example.com");
  EXPECT_EQ(client().get("/api/tessel/drops/" + drop_ + "/comments", stranger).status, 404);
  const std::string id = list("bob").body["comments"][0]["id"];
  // Knowing the comment id still gives the stranger a 404 on delete.
  EXPECT_EQ(client().send("DELETE", "/api/tessel/comments/" + id, std::nullopt, stranger).status,
            404);
}

TEST_F(CommentsTest, AnAuthorWhoLeftReadsAsAFormerMember) {
  ASSERT_EQ(post("dan", "Before leaving").status, 200);
  // Removes Dan's membership behind the service's back and leaves his comment, which then lists
  // with a null author.
  database().exec("DELETE FROM memberships WHERE user_id = '" + ids_.at("dan") + "'");
  json comment = list("ann").body["comments"][0];
  EXPECT_TRUE(comment["author"].is_null());
  EXPECT_EQ(comment["body"], "Before leaving");
}

TEST_F(CommentsTest, MentionsOfMembersAreKeptOnceForTheirInbox) {
  const std::string ann = ids_.at("ann");
  const std::string bob = ids_.at("bob");
  // Four mentions: Ann twice, Bob once, and an id no member has.
  const std::string body = "Look @[Ann](user:" + ann + ") and @[Bob](user:" + bob +
                           ") and @[Ghost](user:nobody) and @[Ann](user:" + ann + ")";
  Answer posted = post("bob", body);  // Bob names himself too: no item for him
  ASSERT_EQ(posted.status, 200);
  auto items = [&] {
    SQLite::Database db = database();
    SQLite::Statement rows(db,
                           "SELECT user_id, excerpt, comment_id FROM mentions ORDER BY user_id");
    std::vector<std::tuple<std::string, std::string, std::string>> found;
    while (rows.executeStep()) {
      found.emplace_back(rows.getColumn(0).getString(), rows.getColumn(1).getString(),
                         rows.getColumn(2).getString());
    }
    return found;
  };
  auto found = items();
  // One row results: Ann once for her two mentions, none for Bob as the author, and none for the
  // unknown id.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(std::get<0>(found[0]), ann);
  // The excerpt is the readable text, with each mention reduced to @ and its name.
  EXPECT_EQ(std::get<1>(found[0]), "Look @Ann and @Bob and @Ghost and @Ann");
  EXPECT_EQ(std::get<2>(found[0]), posted.body["id"]);

  // An edit that names Cat as well tells Cat; Ann is not told twice.
  edit("bob", posted.body["id"], body + " @[Cat](user:" + ids_.at("cat") + ")");
  // Two rows after the edit: Ann's row is not repeated, and Cat gains one.
  EXPECT_EQ(items().size(), 2u);
}

TEST(Mentions, ReadsWellFormedMentionsOnlyAndLongTextsInOnePass) {
  struct Case {
    std::string text;
    std::vector<std::string> ids;
    std::string readable;
  };
  // Each case gives the ids found and the readable form. A malformed mention yields no id and is
  // left as written. The last case finds only the mention opened by the second @[.
  const std::vector<Case> cases = {
      {"@[Ann](user:a_1-b)", {"a_1-b"}, "@Ann"},
      {"hi @[Ann Lee](user:u1), @[Bo](user:u2)!", {"u1", "u2"}, "hi @Ann Lee, @Bo!"},
      {"@[](user:u1)", {}, "@[](user:u1)"},
      {"@[A]b](user:u1)", {}, "@[A]b](user:u1)"},
      {"@[A\nB](user:u1)", {}, "@[A\nB](user:u1)"},
      {"@[A](user:u 1)", {}, "@[A](user:u 1)"},
      {"@[A](user:u1", {}, "@[A](user:u1"},
      {"@[A](mail:u1)", {}, "@[A](mail:u1)"},
      {"@[@[A](user:u1)", {"u1"}, "@@[A"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ids;
    for (const auto& mention : mentions_in(c.text)) ids.push_back(mention.member_id);
    EXPECT_EQ(ids, c.ids) << c.text;
    EXPECT_EQ(readable_text(c.text), c.readable) << c.text;
  }
  // One hundred thousand unclosed openers followed by a lone ] must yield no mention.
  std::string opened;
  for (int i = 0; i < 100000; ++i) opened += "@[";
  EXPECT_TRUE(mentions_in(opened + "]").empty());
}

}  // namespace
}  // namespace tessel::service::testing
