/*
 * Completes an upload. complete_upload checks the body, the caller's upload, its expiry and the
 * drops and projects named, then defers the rest to finish. finish holds the upload's lock
 * throughout. It rechecks the upload and its parts under the backend lock, then joins the parts
 * into a blob with that lock released. It then retakes the backend lock so make_drop can recheck
 * targets and quota. In one write transaction make_drop either adds a version to the replaced
 * drop's file or makes a new file drop, and it records the drop on the upload. Once a drop is
 * recorded, completing again answers that drop.
 */
#include "files/upload_completion.h"

#include <filesystem>

#include "core/secrets.h"
#include "drops/drop_record.h"
#include "drops/drop_store.h"
#include "files/caller_upload.h"
#include "files/file_rules.h"
#include "files/file_store.h"
#include "files/upload_requests.h"
#include "library/project_store.h"

namespace tessel::service {
namespace {

using nlohmann::json;

// Answers 400 upload_incomplete; the details name the first failing part or a reason.
ApiError incomplete(json details) {
  return ApiError{400, "upload_incomplete", std::move(details)};
}

// The drop an upload already became, as it is now.
Reply finished(Database& db, const Upload& upload) {
  // The recorded drop may have gone since, and then the answer is 404.
  auto drop = DropStore(db, upload.workspace_id).find(*upload.drop_id);
  if (!drop) return not_found();
  return Reply::json({{"drop", *drop}});
}

// Every part is there with the size its number calls for; a multipart upload also lists each
// one, in order, with the etag its PUT answered.
std::optional<ApiError> check_parts(const Upload& upload, const std::vector<ReceivedPart>& listed,
                                    const std::vector<ReceivedPart>& received) {
  // A duplicate upload takes no parts, because its content is an existing blob; finish checks that
  // the blob is still there.
  if (upload.duplicate) return std::nullopt;
  bool multipart = upload.method == "multipart";
  // Both lists are ascending and part n must sit at index n-1. For example, if parts 1, 2 and 4 of
  // 4 were received, the check fails at number 3 because received[2] holds 4.
  for (int number = 1; number <= upload.parts; ++number) {
    auto at = static_cast<std::size_t>(number - 1);
    // A part stored with the wrong size fails just as a missing one does.
    bool stored = at < received.size() && received[at].number == number &&
                  received[at].size == upload.expected_size(number);
    // For a put upload the listed parts are ignored; for multipart, each listed etag must equal
    // the stored one.
    bool named = !multipart || (at < listed.size() && listed[at].number == number && stored &&
                                listed[at].etag == received[at].etag);
    if (!stored || !named) return incomplete({{"partNumber", number}});
  }
  // Listed parts beyond the last are reported as the number after it; for example, a 3-part upload
  // with 4 parts listed answers partNumber 4.
  if (multipart && listed.size() != static_cast<std::size_t>(upload.parts)) {
    return incomplete({{"partNumber", upload.parts + 1}});
  }
  return std::nullopt;
}

// The drops and projects the completion names are the workspace's, and the drops are outside the
// Trash.
std::optional<ApiError> check_targets(Database& db, const Upload& upload,
                                      const CompleteUpload& request) {
  DropStore drops(db, upload.workspace_id);
  for (const auto& id : {upload.replaces_drop_id, request.parent_drop_id}) {
    if (!id) continue;
    auto drop = drops.find(*id);
    // A drop in the Trash answers 404, just as a missing one does.
    if (!drop || DropStore::in_trash(*drop)) return not_found();
  }
  ProjectStore projects(db, upload.workspace_id);
  for (const auto& id : request.project_ids) {
    if (!projects.find(id)) return not_found();
  }
  return std::nullopt;
}

std::optional<ApiError> check_quota(Backend& backend, const Upload& upload) {
  std::optional<std::int64_t> quota = backend.uploads.current().quota_bytes;
  // The workspace's usage is read at this moment, so bytes stored since the upload began count.
  // Having no quota means no limit.
  if (quota && FileStore(backend.db, upload.workspace_id).used_bytes() + upload.size > *quota) {
    return ApiError{507, "storage_quota"};
  }
  return std::nullopt;
}

FileVersion version_of(const Upload& upload, const std::string& sha256, Millis now) {
  FileVersion version;
  version.sha256 = sha256;
  version.name = upload.name;
  version.mime = upload.mime;
  version.file_class = file_class(file_extension(upload.name), upload.mime);
  version.size = upload.size;
  version.uploaded_by = upload.user_id;
  version.created_at = now;
  return version;
}

std::string kind_of(const FileVersion& version) {
  return version.file_class == "image" ? "image" : "file";
}

// A new version of the replaced drop's file; the drop's other fields stay as they are.
json replace_file(Database& db, WriteTransaction& write, const Upload& upload,
                  FileVersion version) {
  DropStore drops(db, upload.workspace_id);
  FileStore files(db, upload.workspace_id);
  // These dereferences rely on make_drop having just run check_targets under the same backend
  // lock, which found the replaced drop.
  json drop = *drops.find(*upload.replaces_drop_id);
  StoredFile file = *files.of_drop(*upload.replaces_drop_id);
  version.version = files.add_version(file, version);
  // The drop's kind follows the new version's class, so it can change, for example from image to
  // file.
  drop["kind"] = kind_of(version);
  drop["file"] = file_record(file.id, version, files.version_count(file.id));
  drops.update(write, drop);
  return drop;
}

json new_file_drop(Database& db, WriteTransaction& write, const User& user, const Upload& upload,
                   const CompleteUpload& request, const FileVersion& version) {
  DropStore drops(db, upload.workspace_id);
  FileStore files(db, upload.workspace_id);
  json drop = make_drop_record(kind_of(version), "upload", write.now(), added_by_record(user));
  // A missing note is stored as JSON null rather than left out.
  drop["note"] = request.note ? json(*request.note) : json(nullptr);
  drop["categories"] = request.categories;
  drop["tags"] = request.tags;
  drop["projectIds"] = request.project_ids;
  settle_drop_record(drop);
  std::string file_id = new_uuid();
  drop["file"] = file_record(file_id, version, 1);
  drops.insert(write, drop);
  files.add(file_id, drop["id"].get<std::string>(), request.parent_drop_id, version);
  // An attachment refreshes its parent's count, keeping any thumbnailUrl the parent already had,
  // or null.
  if (request.parent_drop_id) {
    json parent = *drops.find(*request.parent_drop_id);
    json thumbnail =
        parent["attachments"].is_object() ? parent["attachments"]["thumbnailUrl"] : json(nullptr);
    parent["attachments"] = {{"count", files.attachment_count(*request.parent_drop_id)},
                             {"thumbnailUrl", thumbnail}};
    drops.update(write, parent);
  }
  return drop;
}

// The last step, under the backend lock and the upload's own: the file's drop.
Reply make_drop(Call& call, const Upload& upload, const CompleteUpload& request,
                const std::string& sha256) {
  Backend& backend = call.backend;
  // Targets are checked again because they may have changed while the parts were joined outside
  // the backend lock.
  if (auto refused = check_targets(backend.db, upload, request)) return *refused;
  if (auto refused = check_quota(backend, upload)) return *refused;
  WriteTransaction write(backend.db, backend.clock.now());
  FileVersion version = version_of(upload, sha256, write.now());
  json drop = upload.replaces_drop_id
                  ? replace_file(backend.db, write, upload, version)
                  : new_file_drop(backend.db, write, *call.user, upload, request, version);
  // Linking the upload to its drop is what makes a later complete answer through finished instead
  // of making a second drop.
  UploadStore(backend.db).set_drop(upload.id, drop["id"].get<std::string>());
  write.commit();
  return Reply::json({{"drop", drop}});
}

// Joins the parts outside the backend lock, holding only the upload's lock, so a large file
// never holds up other requests while its bytes are read.
Reply finish(Call& call, const std::string& upload_id, const CompleteUpload& request) {
  Backend& backend = call.backend;
  // Taken before, and held through, both backend-lock sections, so a second complete or an abort
  // of the same upload waits here.
  UploadLock hold = backend.upload_locks.lock(upload_id);
  Upload upload;
  {
    std::lock_guard lock(backend.lock);
    UploadStore uploads(backend.db);
    auto found = uploads.find(upload_id);
    if (!found) return not_found();
    // A complete that waited on the upload's lock finds the drop the first one made.
    if (found->drop_id) return finished(backend.db, *found);
    if (auto refused = check_parts(*found, request.parts, uploads.parts(upload_id))) {
      return *refused;
    }
    upload = std::move(*found);
  }
  std::string sha256;
  if (upload.duplicate) {
    sha256 = *upload.sha256;
    // If the blob found at begin is gone, the completion is refused as incomplete.
    if (!std::filesystem::exists(backend.blobs.blob(sha256))) return incomplete({});
  } else {
    // Every part is read here while only the upload's lock is held; a failed join is reported as a
    // content problem.
    auto joined = backend.blobs.join(upload.id, upload.parts, upload.size, upload.sha256);
    if (!joined) return incomplete({{"reason", "content"}});
    sha256 = joined->sha256;
  }
  Reply answer;
  {
    std::lock_guard lock(backend.lock);
    answer = make_drop(call, upload, request, sha256);
  }
  // The parts are removed only after a drop is made; on any refusal they stay in place.
  if (answer.status == 200) backend.blobs.forget(upload.id);
  return answer;
}

}  // namespace

Reply complete_upload(Call& call) {
  auto request = read_complete_upload(call.body);
  if (!request.ok()) return request.error();
  auto upload = caller_upload(call, true);
  if (!upload.ok()) return upload.error();
  // This is answered before the expiry check, so a finished upload still answers its drop after it
  // expires.
  if (upload->drop_id) return finished(call.db(), upload.value());
  if (upload->expires_at < call.now) return ApiError{410, "upload_expired"};
  // Only multipart uploads may list parts.
  if (upload->method != "multipart" && !request->parts.empty()) return invalid_body("parts");
  // This is checked here for an early answer and again in make_drop, since the targets can change
  // in between.
  if (auto refused = check_targets(call.db(), upload.value(), request.value())) return *refused;
  return Reply::later([&call, id = upload->id, request = std::move(request).value()]() {
    return finish(call, id, request);
  });
}

}  // namespace tessel::service
