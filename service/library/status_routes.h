#pragma once

#include "http/router.h"

namespace tessel::service {

// GET /status (reports the workspace the service considers active) and POST /sync.
void add_status_routes(Router& router);

}  // namespace tessel::service
