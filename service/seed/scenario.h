#pragma once

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "db/database.h"
#include "http/api_error.h"

namespace tessel::service {

// Lays down a scenario document in one transaction and answers the ids (and, for users marked
// `signIn`, session tokens) it made. The document's shape is described in service/README.md.
// The test API seeds with it; the demo data is one such document.
Outcome<nlohmann::json> apply_scenario(Database& db, const nlohmann::json& scenario, Millis now);

}  // namespace tessel::service
