import type { Drop } from '../model/drop';
import type { JsonObject } from '../model/json';
import {
  beginUploadSchema,
  completeUploadSchema,
  partUrlsSchema,
  type PartUrl,
} from '../model/uploadRequests';
import { del, get, patch, post } from './operation';

/** One row per endpoint of the files base; upload answers are checked by the upload engine. */
export const filesOperations = {
  beginUpload: post('/uploads').body(beginUploadSchema).returns<JsonObject>(),
  uploadPartUrls: post('/uploads/{id}/parts').body(partUrlsSchema).returns<{ parts: PartUrl[] }>(),
  completeUpload: post('/uploads/{id}/complete')
    .body(completeUploadSchema)
    .returns<{ drop: Drop }>(),
  uploadStatus: get('/uploads/{id}').returns<JsonObject>(),
  abortUpload: del('/uploads/{id}'),

  setThumbnail: post('/{fileId}/thumbnail').bytes('image/png').returns<{ thumbnailUrl: string }>(),
  fileUrl: get('/{fileId}/url')
    .query<{ disposition?: 'inline' | 'attachment'; version?: number }>({
      disposition: 'attachment',
    })
    .returns<{ url: string }>(),
  versions: get('/{fileId}/versions').returns<JsonObject>(),
  restoreVersion: post('/{fileId}/versions/{n}/restore').returns<{ drop: Drop }>(),
  usage: get('/usage').returns<JsonObject>(),
  preferences: get('/preferences').returns<JsonObject>(),
  setPreferences: patch('/preferences').sends<JsonObject>().returns<JsonObject>(),
};
