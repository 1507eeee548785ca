#pragma once

#include "http/router.h"

namespace tessel::service {

// POST /tags/rename and /tags/delete: a tag lives only on drops, so these change the drops.
void add_tag_routes(Router& router);

}  // namespace tessel::service
