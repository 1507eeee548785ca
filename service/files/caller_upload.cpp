/*
 * Finds the upload by route id, scoped to the caller and workspace; an expiry exactly equal to now
 * still counts as live.
 */
#include "files/caller_upload.h"

namespace tessel::service {

Outcome<Upload> caller_upload(Call& call, bool expired_too) {
  auto upload = UploadStore(call.db()).find(call.path_part(1), call.user->id, call.workspace_id());
  if (!upload) return not_found();
  if (!expired_too && upload->expires_at < call.now) return ApiError{410, "upload_expired"};
  return std::move(*upload);
}

}  // namespace tessel::service
