#pragma once

#include "files/upload_store.h"
#include "http/router.h"

namespace tessel::service {

// The upload named by the route's first part, when it is the caller's in the workspace they work
// in: no one else learns that it exists (404). One kept past its expiry answers 410
// `upload_expired`, unless `expired_too`.
Outcome<Upload> caller_upload(Call& call, bool expired_too = false);

}  // namespace tessel::service
