import assert from 'node:assert/strict';

// The records as the wire model gives them: each field and the JSON types it may hold.
const S = 'string';
const N = 'number';
const B = 'boolean';
const A = 'array';
const O = 'object';
const nullable = (type) => [type, 'null'];

export const DROP = {
  id: S, kind: S, platform: S, url: nullable(S), originalUrl: nullable(S), title: nullable(S),
  summary: nullable(S), text: nullable(S), note: nullable(S), noteTruncated: B, categories: A,
  category: nullable(S), aiCategories: A, tags: A, aiTags: A, projectIds: A, favorite: B,
  archived: B, pinnedAt: nullable(S), reviewedAt: nullable(S), savedAt: S, updatedAt: S,
  deletedAt: nullable(S), publishedAt: nullable(S), status: S, error: nullable(S),
  author: nullable(O), addedBy: nullable(O), slack: O, via: nullable(S), thumbnailUrl: nullable(S),
  media: A, stats: nullable(O), attachments: nullable(O), file: nullable(O),
};
export const DROP_LIST = { drops: A, serverTime: S, deletedIds: A };
export const CATEGORY = { slug: S, name: S, description: S, position: N, autoArchive: B };
export const PROJECT = { id: S, name: S, icon: nullable(S), color: nullable(S), position: N };
export const WORKSPACE = { id: S, name: S, slug: S, logo: nullable(S), personal: B, role: S };
export const STATUS = { workspace: O, sync: O, slack: nullable(O), configured: O, pending: N };
export const SEARCH_LINE = { results: A, phase: S, partial: B };
export const SEARCH_HIT = { dropId: S, source: S, snippet: S, highlights: A };
export const UPLOAD_START = { uploadId: S, duplicate: B, method: S, expiresAt: S };
export const UPLOAD_STATUS = { method: S, size: N, partSize: N, parts: N, expiresAt: S, done: A };
export const FILE = {
  id: S, name: S, ext: S, mime: S, size: N, class: S, state: S, textStatus: S, version: N,
};
export const USAGE = { usedBytes: N, byClass: O, mineBytes: N, trashBytes: N, uploads: B };
const SYNC = { running: B, phase: S, done: N, total: N, lastError: nullable(S), lastSyncAt: nullable(S) };

const TIMESTAMP = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z$/;

function typeOf(value) {
  if (value === null) return 'null';
  return Array.isArray(value) ? 'array' : typeof value;
}

/** Fails unless every field of the record is there with one of its types. */
export function assertShape(value, shape, label) {
  assert.equal(typeOf(value), 'object', `${label} is an object`);
  for (const [field, types] of Object.entries(shape)) {
    const allowed = [types].flat();
    assert.ok(allowed.includes(typeOf(value[field])), `${label}.${field} is ${allowed.join(' or ')}: ${JSON.stringify(value[field])}`);
  }
  if (shape === DROP) {
    for (const field of ['savedAt', 'updatedAt']) assert.match(value[field], TIMESTAMP, `${label}.${field}`);
    assert.equal(value.category, value.categories[0] ?? null, `${label}.category is the first category`);
    assert.equal(typeOf(value.slack.channelId), 'string', `${label}.slack.channelId`);
  }
  if (shape === DROP && value.file !== null) assertShape(value.file, FILE, `${label}.file`);
  if (shape === UPLOAD_START) {
    assert.match(value.expiresAt, TIMESTAMP, `${label}.expiresAt`);
    if (value.method === 'multipart') assertShape(value, { partSize: N, parts: N }, label);
    if (value.method === 'put' && !value.duplicate) assertShape(value, { url: S, headers: O }, label);
  }
  if (shape === DROP_LIST) value.drops.forEach((drop) => assertShape(drop, DROP, `${label} drop`));
  if (shape === STATUS) {
    assertShape(value.sync, SYNC, `${label}.sync`);
    assert.deepEqual(Object.keys(value.workspace).sort(), ['id', 'name']);
    assert.deepEqual([typeof value.configured.slackApp, typeof value.configured.agents], [B, B]);
  }
}
