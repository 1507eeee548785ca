import type { JsonObject } from '../model/json';
import { del, get, patch, post, put } from './operation';

export interface SharedItem {
  url: string | null;
  text: string | null;
  title: string | null;
  files: { uploadId: string; name: string; size: number }[];
}

/** One row per endpoint of the extras client; failures are plain errors named by the status. */
export const extrasOperations = {
  imports: get('/imports').returns<JsonObject>(),
  sendImport: post('/imports').sends<JsonObject>().returns<JsonObject>(),
  imageText: get('/drops/{id}/image-text').returns<{ text: string }>().field('text'),
  requestTranscript: post('/files/{id}/transcript').returns<JsonObject>(),
  digest: get('/digest').returns<JsonObject>(),
  setDigest: put('/digest').sends<{ enabled: boolean }>().returns<JsonObject>(),
  aiPreferences: get('/preferences/ai').returns<JsonObject>(),
  setAiPreferences: patch('/preferences/ai').sends<JsonObject>().returns<JsonObject>(),
  connections: get('/drops/{id}/connections').returns<JsonObject>(),
  connectionGraph: get('/drops/{id}/connections/graph')
    .query<{ depth?: number }>({ depth: 2 })
    .returns<JsonObject>(),
  connectedLinkSettings: get('/connected-links/settings').returns<JsonObject>(),
  setConnectedLinkSettings: put('/connected-links/settings')
    .sends<JsonObject>()
    .returns<JsonObject>(),
  sources: get('/sources').returns<JsonObject>(),
  startLink: post('/sources/{kind}').returns<JsonObject>(),
  disconnectSource: del('/sources/{id}').on404('ok'),
  captureToken: post('/sources/capture').returns<JsonObject>(),
  setMessageText: put('/sources/messages').sends<{ target: string; on: boolean }>(),
  browsers: get('/sources/browsers').returns<JsonObject>().on404('none'),
  disconnectBrowser: del('/sources/browsers/{id}').on404('ok'),
  emailSource: get('/sources/email').returns<JsonObject>(),
  createEmailSource: post('/sources/email').returns<JsonObject>(),
  rotateEmailAddress: post('/sources/email/rotate').returns<JsonObject>(),
  addEmailSender: post('/sources/email/senders').sends<{ email: string }>().returns<JsonObject>(),
  removeEmailSender: del('/sources/email/senders').sends<{ email: string }>(),
  takeShare: post('/share/pending/{id}')
    .returns<{ share: SharedItem }>()
    .field('share')
    .on404('none'),
  milestones: get('/preferences/milestones').returns<JsonObject>(),
  markMilestone: post('/preferences/milestones').sends<{ milestone: string }>(),
};
