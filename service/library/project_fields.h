#pragma once

#include <nlohmann/json.hpp>

#include "http/api_error.h"
#include "library/project_store.h"

namespace tessel::service {

// The body of POST /projects (`name` required, `icon` and `color` optional) or, when not
// `creating`, of PATCH /projects/{id} (any of `name`, `icon`, `color`, `position`). Icons that
// break their form are refused with `bad_icon`; colours are stored in lower case, `brown` as
// `teal`.
Outcome<ProjectFields> read_project_fields(const nlohmann::json& body, bool creating);

}  // namespace tessel::service
