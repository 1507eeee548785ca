#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "core/clock.h"

namespace tessel::service {

// The demo data as a scenario document: the demo account with a personal workspace and a team
// workspace with members, a few hundred drops of every kind from many sources, categories,
// projects, tags, favourites, the Archive and the Trash. The same inputs always give the same
// document; `media_base` is the service origin that serves the demo pictures.
nlohmann::json demo_scenario(const std::string& email, const std::string& media_base, Millis now);

}  // namespace tessel::service
