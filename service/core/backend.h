#pragma once

#include <mutex>

#include "auth/mailbox.h"
#include "core/clock.h"
#include "core/options.h"
#include "db/database.h"
#include "drops/draft_sweeps.h"
#include "drops/list_note_limit.h"
#include "drops/pending_shares.h"
#include "files/blob_store.h"
#include "files/storage_signer.h"
#include "files/upload_locks.h"
#include "files/upload_settings.h"
#include "http/cors.h"
#include "search/search_readers.h"
#include "testapi/faults.h"
#include "testapi/preview_script.h"
#include "testapi/readings.h"
#include "testapi/request_tally.h"
#include "testapi/search_script.h"
#include "testapi/status_overrides.h"
#include "testapi/storage_puts.h"

namespace tessel::service {

// Everything a route can reach. Requests touch the database one at a time, under `lock`; searches
// read it outside the lock, on connections of their own, and upload bytes reach the disk outside
// it too (`blobs`, guarded per upload by `upload_locks`).
struct Backend {
  explicit Backend(ServiceOptions service_options);

  ServiceOptions options;
  Clock clock;
  Database db;
  SearchReaders search_readers;
  Mailbox mailbox;
  Faults faults;
  SearchScript search_script;
  StatusOverrides status_overrides;
  Readings readings;
  RequestTally requests;
  PreviewScript previews;
  DraftSweeps draft_sweeps;
  PendingShares shares;
  CorsPolicy cors;
  UploadSettings uploads;
  ListNoteLimit list_note_limit;
  StorageSigner storage_signer;
  BlobStore blobs;
  UploadLocks upload_locks;
  StoragePuts storage_puts;
  std::mutex lock;
};

}  // namespace tessel::service
