#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/upload_store.h"
#include "http/api_error.h"

namespace tessel::service {

// Body of POST /files/uploads.
struct BeginUpload {
  std::string name;
  std::int64_t size = 0;
  std::string mime;
  std::optional<std::string> sha256;
  std::optional<std::string> drop_id;  // the drop whose file the upload replaces
};

// Body of POST /files/uploads/{id}/complete: the parts, and the fields of the drop it makes.
struct CompleteUpload {
  std::vector<ReceivedPart> parts;  // ascending; sizes unknown here
  std::vector<std::string> project_ids;
  std::vector<std::string> categories;
  std::vector<std::string> tags;
  std::optional<std::string> note;
  std::optional<std::string> parent_drop_id;
};

Outcome<BeginUpload> read_begin_upload(const nlohmann::json& body);
// Body of POST /files/uploads/{id}/parts: {partNumbers: 1 to 100 numbers, each 1 to 10000}.
Outcome<std::vector<int>> read_part_numbers(const nlohmann::json& body);
Outcome<CompleteUpload> read_complete_upload(const nlohmann::json& body);

}  // namespace tessel::service
