#pragma once

#include "http/router.h"

namespace tessel::service {

// GET and POST /drops/{id}/comments, PATCH and DELETE /comments/{id}.
void add_comment_routes(Router& router);

}  // namespace tessel::service
