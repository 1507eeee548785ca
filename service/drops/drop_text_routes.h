#pragma once

#include "http/router.h"

namespace tessel::service {

// What a drop's panel reads beside the list: GET /drops/{id}/note (the whole note a list cut
// short), GET /drops/{id}/image-text, and POST /links/save (links found in a drop, saved as
// drops of their own).
void add_drop_text_routes(Router& router);

}  // namespace tessel::service
