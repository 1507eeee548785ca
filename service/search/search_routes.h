#pragma once

#include "http/router.h"

namespace tessel::service {

// GET /search: the inside search, streamed as lines of JSON.
void add_search_routes(Router& router);

}  // namespace tessel::service
