#include "files/storage_routes.h"

#include <chrono>
#include <thread>

#include "files/hashed_file.h"
#include "files/upload_settings.h"
#include "files/upload_store.h"
#include "testapi/drop_connection.h"

namespace tessel::service {
namespace {

constexpr const char* kStorageRoute =
    "/storage/uploads/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})/([0-9]{1,5})";

// The part a signed URL may put, as it stood when the PUT arrived.
struct PutTarget {
  std::string upload_id;
  int part_number = 0;
  std::int64_t expected_size = 0;
};

std::optional<Millis> read_expiry(const std::string& text) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// A tampered URL is refused before its expiry is even read: the expiry is part of what is signed.
Outcome<PutTarget> check_grant(Call& call) {
  StorageGrant grant{call.path_part(1), std::stoi(call.path_part(2)), 0};
  auto expires = read_expiry(call.request.get_param_value("expires"));
  if (expires) grant.expires = *expires;
  if (!expires ||
      !call.backend.storage_signer.verify(grant, call.request.get_param_value("signature"))) {
    return forbidden();
  }
  if (grant.expires < call.now) return ApiError{403, "url_expired"};
  auto upload = UploadStore(call.db()).find(grant.upload_id);
  if (!upload || upload->drop_id || grant.part_number < 1 || grant.part_number > upload->parts) {
    return not_found();
  }
  if (upload->expires_at < call.now) return ApiError{410, "upload_expired"};
  return PutTarget{grant.upload_id, grant.part_number, upload->expected_size(grant.part_number)};
}

// The body's bytes, taken into a new file beside the upload's parts.
struct Arrival {
  std::int64_t bytes = 0;
  bool too_large = false;
  bool dropped = false;  // the test API cut the connection halfway
  bool complete = false;
};

Arrival take_body(Call& call, const PutTarget& target, HashedFile& file) {
  Arrival arrival;
  const Fault& fault = call.fault;
  bool halfway_passed = false;
  arrival.complete = (*call.body_reader)([&](const char* data, std::size_t size) {
    if (!halfway_passed &&
        arrival.bytes + static_cast<std::int64_t>(size) > target.expected_size / 2) {
      halfway_passed = true;
      if (fault.drop) {
        arrival.dropped = true;
        drop_connection(call.request);
        return false;
      }
      if (fault.stall_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.stall_ms));
    }
    arrival.bytes += static_cast<std::int64_t>(size);
    // A body longer than its part is read to its end, so the connection stays usable, but kept
    // nowhere; past the largest PUT (a chunked body has no length to stop it) reading stops.
    if (arrival.bytes > target.expected_size) arrival.too_large = true;
    if (!arrival.too_large) file.write({data, size});
    return arrival.bytes <= kMaxStoragePutBytes;
  });
  return arrival;
}

// Puts the part in place, unless the upload was completed or aborted while it arrived.
Reply keep_part(Backend& backend, const PutTarget& target, HashedFile& file, std::int64_t size,
                bool send_etag) {
  std::string etag = "\"" + file.finish().substr(0, 32) + "\"";
  UploadLock hold = backend.upload_locks.lock(target.upload_id);
  std::lock_guard lock(backend.lock);
  UploadStore uploads(backend.db);
  auto upload = uploads.find(target.upload_id);
  if (!upload || upload->drop_id) return not_found();
  file.keep_as(backend.blobs.part(target.upload_id, target.part_number));
  uploads.record_part(target.upload_id, {target.part_number, size, etag});
  Reply stored;
  stored.content_type.clear();
  if (send_etag) stored.headers.emplace_back("ETag", etag);
  return stored;
}

std::int64_t discard_body(const httplib::ContentReader& reader) {
  std::int64_t bytes = 0;
  reader([&bytes](const char*, std::size_t size) {
    bytes += static_cast<std::int64_t>(size);
    return bytes <= kMaxStoragePutBytes;
  });
  return bytes;
}

Reply receive(Call& call, const PutTarget& target, std::int64_t& bytes) {
  if (call.fault.status > 0) {
    bytes = discard_body(*call.body_reader);
    return ApiError{call.fault.status, call.fault.error};
  }
  HashedFile file(call.backend.blobs.draft(target.upload_id));
  Arrival arrival = take_body(call, target, file);
  bytes = arrival.bytes;
  if (arrival.dropped) return ApiError{0, "dropped"};
  if (arrival.too_large) return ApiError{413, "file_too_large"};
  if (!arrival.complete) return invalid_body("body");
  return keep_part(call.backend, target, file, arrival.bytes, !call.fault.no_etag);
}

Reply storage_put(Call& call) {
  Outcome<PutTarget> target = check_grant(call);
  // The body is taken after the backend lock is released: parts arrive in parallel and never
  // hold up other requests.
  return Reply::later([&call, target = std::move(target)]() {
    std::int64_t bytes = 0;
    Reply answer;
    if (target.ok()) {
      answer = receive(call, target.value(), bytes);
    } else {
      bytes = discard_body(*call.body_reader);
      answer = target.error();
    }
    if (call.backend.options.test_api) {
      call.backend.storage_puts.add({call.path_part(1), std::stoi(call.path_part(2)), bytes,
                                     answer.status, call.backend.clock.now()});
    }
    return answer;
  });
}

}  // namespace

void add_storage_routes(Router& router) {
  router.put_body(kStorageRoute, Access::Public, storage_put);
}

}  // namespace tessel::service
