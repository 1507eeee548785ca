#pragma once

#include "http/router.h"

namespace tessel::service {

// GET and PATCH /settings: the workspace's settings.
void add_settings_routes(Router& router);

}  // namespace tessel::service
