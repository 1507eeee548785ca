#include <filesystem>

#include "db/database.h"
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class StorageTest : public ServiceTest {};

// Every request reads (its session, its drop) and many write: no read may stay open between
// requests, or the log is never checkpointed back to its start and grows with every write.
TEST_F(StorageTest, TheWriteAheadLogStaysBoundedOverManyWrites) {
  Caller me = new_user("wal@example.com");
  std::string id =
      add_drops("wal@example.com", json::array({{{"text", std::string(3000, 'x')}}}))[0];
  const auto log = data_folder() / "tessel.db-wal";
  // SQLite checkpoints once the log holds 1,000 pages; these writes add several times that.
  const std::uintmax_t checkpoint_size = 1000 * 4096;
  for (int i = 0; i < 1500; ++i) {
    ASSERT_EQ(client()
                  .send("PATCH", "/api/tessel/drops/" + id, json{{"favorite", i % 2 == 0}}, me)
                  .status,
              200);
  }
  EXPECT_LE(std::filesystem::file_size(log), 2 * checkpoint_size);
}

TEST(DatabaseTest, AStoreThatCannotKeepAWriteAheadLogIsRefused) {
  EXPECT_THROW(Database(":memory:"), std::runtime_error);
}

}  // namespace
}  // namespace tessel::service::testing
