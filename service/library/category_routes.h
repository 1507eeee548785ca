#pragma once

#include "http/router.h"

namespace tessel::service {

// GET, PUT and POST /categories.
void add_category_routes(Router& router);

}  // namespace tessel::service
