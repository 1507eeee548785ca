#pragma once

#include "http/router.h"

namespace tessel::service {

// GET /drops (full, delta and Trash), PATCH and DELETE /drops/{id}, and the bulk endpoints.
void add_drop_routes(Router& router);

}  // namespace tessel::service
