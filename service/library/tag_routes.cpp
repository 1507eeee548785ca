#include "library/tag_routes.h"

#include <limits>

#include "core/text.h"
#include "drops/drop_record.h"
#include "drops/drop_store.h"
#include "http/record_reader.h"

namespace tessel::service {
namespace {

std::optional<std::string> read_tag(RecordReader& record, std::string_view key) {
  auto raw = record.required_text(key, {.min = 1, .max = std::numeric_limits<std::size_t>::max()});
  if (!raw) return std::nullopt;
  auto tag = normalise_tag(*raw);
  if (!tag) record.fail(key);
  return tag;
}

// Every drop carrying `from` (the Trash too, so a restored drop does not bring the old tag back)
// changes in one write and gets its stamp, so deltas carry the change. The answer is the drops
// that changed.
Reply retag(Call& call, const std::string& from, const std::optional<std::string>& to) {
  nlohmann::json changed = nlohmann::json::array();
  if (to == from) return Reply::json({{"drops", changed}});
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  for (auto& drop : drops.holding({"tags", "aiTags"}, {from})) {
    if (!rename_tag(drop, from, to)) continue;
    drops.update(write, drop);
    changed.push_back(std::move(drop));
  }
  write.commit();
  return Reply::json({{"drops", changed}});
}

Reply rename(Call& call) {
  RecordReader record(call.body, {"from", "to"});
  auto from = read_tag(record, "from");
  auto to = read_tag(record, "to");
  if (record.failed()) return record.error();
  return retag(call, *from, to);
}

Reply remove(Call& call) {
  RecordReader record(call.body, {"tag"});
  auto tag = read_tag(record, "tag");
  if (record.failed()) return record.error();
  return retag(call, *tag, std::nullopt);
}

}  // namespace

void add_tag_routes(Router& router) {
  router.post("/api/tessel/tags/rename", Access::InWorkspace, rename);
  router.post("/api/tessel/tags/delete", Access::InWorkspace, remove);
}

}  // namespace tessel::service
