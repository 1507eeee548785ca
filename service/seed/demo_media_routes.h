#pragma once

#include "http/router.h"

namespace tessel::service {

// GET /media/demo/{name}.svg: a picture drawn from its name, so the demo data has thumbnails,
// photos and avatars without reaching the network.
void add_demo_media_routes(Router& router);

}  // namespace tessel::service
