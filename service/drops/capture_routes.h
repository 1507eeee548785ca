#pragma once

#include "http/router.h"

namespace tessel::service {

// Making drops: POST /new-drop, and drafts that are committed later (/new-drop/draft and
// /new-drop/{id}/done).
void add_capture_routes(Router& router);

}  // namespace tessel::service
