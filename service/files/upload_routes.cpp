/*
 * Serves the upload routes and registers completion from upload_completion. begin_upload checks
 * the body against the current limits and quota, and checks any replaced drop. It then sweeps
 * expired uploads and records the new upload as a duplicate, a single PUT or a multipart upload.
 * part_urls signs one URL per requested part. upload_status lists the parts stored so far.
 * abort_upload removes the upload under its lock. Each storage URL is signed for one part number
 * and expires after the URL lifetime in force when it is signed.
 */
#include "files/upload_routes.h"

#include <filesystem>

#include "core/secrets.h"
#include "drops/drop_store.h"
#include "files/caller_upload.h"
#include "files/file_store.h"
#include "files/upload_completion.h"
#include "files/upload_requests.h"
#include "files/upload_settings.h"

namespace tessel::service {
namespace {

using nlohmann::json;

std::string signed_url(Call& call, const Upload& upload, int part_number,
                       const UploadLimits& limits) {
  return call.backend.storage_signer.url(
      call.origin(), {upload.id, part_number, call.now + limits.url_lifetime_ms});
}

// Forgets uploads past their expiry, with what they left on disk.
void sweep_expired(Call& call) {
  for (const std::string& id : UploadStore(call.db()).remove_expired(call.now)) {
    call.backend.blobs.forget(id);
  }
}

// The drop whose file a new version replaces: a file drop of the workspace outside the Trash.
std::optional<ApiError> check_replaced(Call& call, const std::string& drop_id) {
  auto drop = DropStore(call.db(), call.workspace_id()).find(drop_id);
  if (!drop || DropStore::in_trash(*drop)) return not_found();
  // A drop without a stored file can't take a new version, so it answers 400 unsupported.
  if (!FileStore(call.db(), call.workspace_id()).of_drop(drop_id)) {
    return ApiError{400, "unsupported"};
  }
  return std::nullopt;
}

Reply begin_upload(Call& call) {
  auto request = read_begin_upload(call.body);
  if (!request.ok()) return request.error();
  const BeginUpload& begin = request.value();
  const UploadLimits limits = call.backend.uploads.current();
  // The limit follows the part size: 8 MiB parts times 10000 is about 78 GiB, capped at 5 GiB by
  // kMaxFileBytes.
  if (begin.size > limits.max_file_bytes()) return ApiError{413, "file_too_large"};
  FileStore files(call.db(), call.workspace_id());
  // Quota is checked against the bytes already stored, and it is checked again at completion.
  if (limits.quota_bytes && files.used_bytes() + begin.size > *limits.quota_bytes) {
    return ApiError{507, "storage_quota"};
  }
  if (begin.drop_id) {
    if (auto refused = check_replaced(call, *begin.drop_id)) return *refused;
  }
  // Expired uploads are removed before the new one is inserted.
  sweep_expired(call);

  Upload upload;
  upload.id = new_uuid();
  upload.workspace_id = call.workspace_id();
  upload.user_id = call.user->id;
  upload.name = begin.name;
  upload.size = begin.size;
  upload.mime = begin.mime;
  upload.sha256 = begin.sha256;
  upload.replaces_drop_id = begin.drop_id;
  // A duplicate needs the declared digest with the same size already in the workspace, and its
  // blob still on disk; then no bytes are sent.
  upload.duplicate = begin.sha256 && files.holds(*begin.sha256, begin.size) &&
                     std::filesystem::exists(call.backend.blobs.blob(*begin.sha256));
  // With the default 8 MiB threshold, a file of exactly 8 MiB goes in one PUT and 8 MiB plus one
  // byte goes multipart.
  upload.method = !upload.duplicate && begin.size > limits.method_threshold ? "multipart" : "put";
  // A single PUT is one part the size of the whole file.
  upload.part_size = upload.method == "multipart" ? limits.part_size : begin.size;
  // This is ceiling division: 20 MiB in 8 MiB parts gives 3 parts, the last of 4 MiB.
  upload.parts = static_cast<int>((begin.size + upload.part_size - 1) / upload.part_size);
  upload.expires_at = call.now + kUploadLifetimeMs;
  UploadStore(call.db()).insert(upload);

  json answer = {{"uploadId", upload.id},
                 {"duplicate", upload.duplicate},
                 {"method", upload.method},
                 {"expiresAt", format_timestamp(upload.expires_at)}};
  // A multipart answer carries no URL, because the client asks /parts for them; a duplicate gets
  // neither a URL nor a part count.
  if (upload.method == "multipart") {
    answer["partSize"] = upload.part_size;
    answer["parts"] = upload.parts;
  } else if (!upload.duplicate) {
    answer["url"] = signed_url(call, upload, 1, limits);
    answer["headers"] = {
        {"content-type", upload.mime.empty() ? "application/octet-stream" : upload.mime}};
  }
  return Reply::json(answer);
}

Reply part_urls(Call& call) {
  auto numbers = read_part_numbers(call.body);
  if (!numbers.ok()) return numbers.error();
  auto upload = caller_upload(call);
  if (!upload.ok()) return upload.error();
  // A completed upload takes no more part URLs.
  if (upload->drop_id) return not_found();
  if (upload->method != "multipart") return ApiError{400, "unsupported"};
  // The limits are read per call, so a changed URL lifetime applies to the URLs signed now.
  const UploadLimits limits = call.backend.uploads.current();
  json parts = json::array();
  for (int number : numbers.value()) {
    // One number past the upload's parts refuses the whole request, for example 5 for a 4-part
    // upload.
    if (number > upload->parts) return invalid_body("partNumbers");
    parts.push_back(
        {{"partNumber", number}, {"url", signed_url(call, upload.value(), number, limits)}});
  }
  return Reply::json({{"parts", parts}});
}

Reply upload_status(Call& call) {
  auto upload = caller_upload(call);
  if (!upload.ok()) return upload.error();
  json done = json::array();
  // Only parts already stored are listed.
  for (const ReceivedPart& part : UploadStore(call.db()).parts(upload->id)) {
    done.push_back({{"partNumber", part.number}, {"size", part.size}, {"etag", part.etag}});
  }
  return Reply::json({{"method", upload->method},
                      {"size", upload->size},
                      {"partSize", upload->part_size},
                      {"parts", upload->parts},
                      {"expiresAt", format_timestamp(upload->expires_at)},
                      {"done", done}});
}

// Forgets the upload and its parts; a drop it already became stays.
Reply abort_upload(Call& call) {
  auto upload = caller_upload(call, true);
  if (!upload.ok()) return upload.error();
  // Removal waits for the upload's lock, so it never runs while the parts are joined or a part is
  // put in place.
  return Reply::later([&call, id = upload->id]() {
    UploadLock hold = call.backend.upload_locks.lock(id);
    {
      std::lock_guard lock(call.backend.lock);
      UploadStore(call.backend.db).remove(id);
    }
    // The stored bytes are removed after the backend lock is released but while the upload's lock
    // is still held.
    call.backend.blobs.forget(id);
    return Reply::no_content();
  });
}

}  // namespace

void add_upload_routes(Router& router) {
  const std::string base = "/api/tessel/files/uploads";
  const std::string one = base + "/([^/]+)";
  router.post(base, Access::InWorkspace, begin_upload);
  router.post(one + "/parts", Access::InWorkspace, part_urls);
  router.post(one + "/complete", Access::InWorkspace, complete_upload);
  router.get(one, Access::InWorkspace, upload_status);
  router.del(one, Access::InWorkspace, abort_upload);
}

}  // namespace tessel::service
