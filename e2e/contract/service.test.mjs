import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { binaries, repoRoot } from '../lib/paths.mjs';
import { freePort, startProcess, tempDir } from '../lib/processes.mjs';
import { importClientBundle } from './bundle.mjs';
import {
  assertShape,
  CATEGORY,
  DROP,
  DROP_LIST,
  PROJECT,
  SEARCH_HIT,
  SEARCH_LINE,
  STATUS,
  UPLOAD_START,
  UPLOAD_STATUS,
  USAGE,
  WORKSPACE,
} from './records.mjs';

// The service of the build under test, or the service's own build folder when only it is built.
const serviceBinary = [binaries.service, resolve(repoRoot, 'build-service/service/tessel-service')].find(
  (path) => existsSync(path),
);

describe('the client service clients against the stand-in service', () => {
  let service;
  let dataDir;
  let api;
  let apiUrl;
  let token;
  let unauthorized = 0;
  let client;

  before(async () => {
    assert.ok(serviceBinary, 'tessel-service is built');
    api = await importClientBundle(resolve(repoRoot, 'e2e/contract/clients.ts'));
    dataDir = tempDir('tessel-contract-data-');
    const port = await freePort();
    service = await startProcess(
      serviceBinary,
      ['--port', String(port), '--data', dataDir.path, '--test-api'],
      { ready: /listening on/ },
    );
    apiUrl = `http://127.0.0.1:${port}`;
    token = await signIn(apiUrl, 'contract@example.com');
    const fetch = api.createAuthorisedFetch({
      apiUrl,
      token: () => token,
      onUnauthorized: () => (unauthorized += 1),
    });
    client = api.createServiceClient(api.apiBases(apiUrl).service, fetch);
    client.raw = fetch;
  });

  after(async () => {
    api?.setWorkspaceTag(null);
    await service?.stop();
    dataDir?.remove();
  });

  test('status and sync read as the status record', async () => {
    assertShape(await client.status(), STATUS, 'status');
    assertShape((await client.sync()).status, STATUS, 'sync status');
  });

  test('workspaces: list, create, rename, switch and delete', async () => {
    const list = await client.listWorkspaces();
    assert.equal(typeof list.activeId, 'string');
    list.workspaces.forEach((workspace) => assertShape(workspace, WORKSPACE, 'workspace'));
    const personal = list.workspaces.find((workspace) => workspace.personal);
    assert.equal(personal.role, 'owner');

    const team = await client.createWorkspace({ name: '  Team  ' });
    assertShape(team, WORKSPACE, 'created workspace');
    assert.equal(team.name, 'Team');
    assert.equal((await client.renameWorkspace(team.id, { name: 'Crew' })).name, 'Crew');
    assert.deepEqual(await client.setActiveWorkspace({ workspaceId: team.id }), { activeId: team.id });
    assert.deepEqual(await client.deleteWorkspace(team.id), { activeId: personal.id });
    const refused = await client.deleteWorkspace(personal.id).catch((error) => error);
    assert.ok(refused instanceof api.TesselApiError);
    assert.deepEqual([refused.code, refused.status], ['unsupported', 400]);
  });

  test('drops: capture, list, delta, change, bulk, trash, restore and purge', async () => {
    const first = await client.listDrops();
    assertShape(first, DROP_LIST, 'drop list');

    const created = await client.createDrop({ url: 'https://example.com/a', tags: ['#Read '] });
    assert.equal(created.created, true);
    assertShape(created.drop, DROP, 'created drop');
    assert.deepEqual(created.drop.tags, ['read']);
    assert.equal((await client.createDrop({ url: 'https://example.com/a' })).created, false);

    const draft = await client.createDraft({ note: 'Thoughts', title: null });
    assertShape(draft.drop, DROP, 'draft');
    const committed = await client.commitDraft(draft.drop.id);
    assert.equal(committed.created, true);
    assert.equal(committed.drop.kind, 'note');
    const blank = await client.createDraft({ note: '   ' });
    assert.deepEqual(await client.commitDraft(blank.drop.id), { created: false });

    const patched = await client.updateDrop(created.drop.id, { title: '  Read later ', favorite: true });
    assertShape(patched, DROP, 'patched drop');
    assert.deepEqual([patched.title, patched.favorite], ['Read later', true]);

    const delta = await client.listDrops({ updatedSince: first.serverTime });
    assertShape(delta, DROP_LIST, 'delta');
    assert.deepEqual(delta.drops.map((drop) => drop.id).sort(), [created.drop.id, draft.drop.id].sort());

    const ids = [created.drop.id, draft.drop.id];
    await client.bulkUpdate({ ids, patch: { addTags: ['Both'], archived: true } });
    const after = await client.listDrops({ updatedSince: delta.serverTime });
    assert.ok(after.drops.every((drop) => drop.archived && drop.tags.includes('both')));

    assert.equal(await client.deleteDrop(created.drop.id), undefined);
    await client.bulkDelete({ ids: [draft.drop.id] });
    const trash = await client.listTrash();
    trash.drops.forEach((drop) => assertShape(drop, DROP, 'trashed drop'));
    assert.deepEqual(trash.drops.map((drop) => drop.id).sort(), [...ids].sort());
    const gone = await client.listDrops({ updatedSince: after.serverTime });
    assert.deepEqual([...gone.deletedIds].sort(), [...ids].sort());

    const restored = await client.bulkRestore({ ids: [created.drop.id] });
    assert.deepEqual(restored.drops.map((drop) => [drop.id, drop.deletedAt]), [[created.drop.id, null]]);
    assert.equal(await client.purgeDrops({ ids: [draft.drop.id] }), undefined);
    assert.deepEqual((await client.listTrash()).drops, []);
    for (const each of (await client.listDrops()).drops) {
      assert.ok(api.DROP_KINDS.includes(each.kind), `kind ${each.kind}`);
      assert.ok(api.SOURCES.includes(each.platform), `source ${each.platform}`);
    }
  });

  test('categories and projects', async () => {
    const categories = await client.listCategories();
    categories.forEach((category) => assertShape(category, CATEGORY, 'category'));
    await client.createCategory({ name: ' Papers ', description: 'Read them' });
    const saved = await client.saveCategories({
      categories: (await client.listCategories()).map((category, position) => ({ ...category, position })),
    });
    assert.ok(saved.some((category) => category.name === 'Papers'));

    const project = await client.createProject({ name: 'Trip', icon: 'ph:airplane', color: 'brown' });
    assertShape(project, PROJECT, 'project');
    assert.equal(project.color, 'teal');
    const later = await client.createProject({ name: 'Later' });
    const renamed = await client.updateProject(project.id, { name: 'Trips', color: '#A0B1C2', position: 1 });
    assert.deepEqual([renamed.name, renamed.color, renamed.position], ['Trips', '#a0b1c2', 1]);
    assert.deepEqual((await client.listProjects()).map((each) => each.id), [later.id, project.id]);

    const { drop } = await client.createDrop({ note: 'In a project' });
    await client.addToProject(project.id, { dropIds: [drop.id] });
    const inside = await client.listDrops();
    assert.deepEqual(inside.drops.find((each) => each.id === drop.id).projectIds, [project.id]);
    await client.removeFromProject(project.id, { dropIds: [drop.id] });
    assert.equal(await client.deleteProject(project.id), undefined);
    assert.deepEqual((await client.listProjects()).map((each) => each.id), [later.id]);
  });

  test('renaming a tag onto another merges them; a deleted category leaves every drop', async () => {
    const both = await client.createDrop({ url: 'https://example.com/both', tags: ['old-tag', 'new-tag'] });
    const one = await client.createDrop({ note: 'Tagged once', tags: ['old-tag'] });
    const renamed = await client.renameTag({ from: '#Old-Tag', to: 'new-tag' });
    renamed.drops.forEach((drop) => assertShape(drop, DROP, 'renamed drop'));
    assert.deepEqual(renamed.drops.map((drop) => drop.id).sort(), [both.drop.id, one.drop.id].sort());
    const tagsOf = async (id) => (await client.listDrops()).drops.find((drop) => drop.id === id).tags;
    assert.deepEqual(await tagsOf(both.drop.id), ['new-tag']);
    assert.deepEqual(await tagsOf(one.drop.id), ['new-tag']);
    assert.equal((await client.deleteTag({ tag: 'new-tag' })).drops.length, 2);
    assert.deepEqual(await tagsOf(both.drop.id), []);

    const doomed = await client.createCategory({ name: 'Doomed' });
    const filed = await client.createDrop({ note: 'Filed', categories: [doomed.slug, 'videos'] });
    assert.equal(filed.drop.category, doomed.slug);
    const kept = (await client.listCategories()).filter((category) => category.slug !== doomed.slug);
    await client.saveCategories({ categories: kept.map((category, position) => ({ ...category, position })) });
    const reloaded = await client.listDrops();
    assert.ok(reloaded.drops.every((drop) => !drop.categories.includes(doomed.slug)));
    assert.equal(reloaded.drops.find((drop) => drop.id === filed.drop.id).category, 'videos');
  });

  test('settings and the one-time token', async () => {
    const settings = await client.getSettings();
    assert.equal(typeof settings, 'object');
    assert.equal((await client.updateSettings({ autoOrganize: false })).autoOrganize, false);
    const root = api.createRootClient(apiUrl, client.raw);
    assert.match(await root.oneTimeToken(), /^[\w-]{8,}$/);
  });

  test('the inside search streams lines whose highlights index the snippet as the client does', async () => {
    const { activeId } = await client.listWorkspaces();
    api.setWorkspaceTag({ id: activeId, onChanged: () => {} });
    try {
      const { drop } = await client.createDrop({ note: '😀 Dumplings with 고추 and chives' });
      const response = await client.search('dumpl', 'hybrid');
      assert.equal(response.headers.get('content-type'), 'application/x-ndjson; charset=utf-8');
      const lines = (await response.text()).split('\n').filter(Boolean).map((line) => JSON.parse(line));
      lines.forEach((line) => assertShape(line, SEARCH_LINE, 'search line'));
      assert.deepEqual(lines.map((line) => [line.phase, line.partial]), [['keyword', true], ['final', false]]);
      const [hit] = lines[1].results;
      assertShape(hit, SEARCH_HIT, 'search hit');
      assert.deepEqual([hit.dropId, hit.source], [drop.id, 'note']);
      const [[start, end]] = hit.highlights;
      assert.equal(hit.snippet.slice(start, end), 'Dumplings');

      await fetch(`${apiUrl}/__test/search`, { method: 'POST', body: JSON.stringify({ keyword: { status: 404 } }) });
      const missing = await client.search('dumpl', 'keyword').catch((error) => error);
      assert.deepEqual([missing.code, missing.status], ['not_found', 404]);
    } finally {
      await fetch(`${apiUrl}/__test/search`, { method: 'POST', body: '{}' });
      api.setWorkspaceTag(null);
    }
  });

  test('uploads: parts on signed storage URLs, status, complete, duplicates, content and usage', async () => {
    const { activeId } = await client.listWorkspaces();
    api.setWorkspaceTag({ id: activeId, onChanged: () => {} });
    const files = api.createFilesClient(api.apiBases(apiUrl).files, client.raw);
    const limits = (body) => fetch(`${apiUrl}/__test/uploads`, { method: 'POST', body: JSON.stringify(body) });
    try {
      await limits({ methodThreshold: 10, partSize: 8 });
      const bytes = new TextEncoder().encode('Twenty bytes of text');
      const sha256 = createHash('sha256').update(bytes).digest('hex');
      const start = await files.beginUpload({ name: 'notes.txt', size: bytes.length, mime: 'text/plain', sha256 });
      assertShape(start, UPLOAD_START, 'upload start');
      assert.deepEqual([start.method, start.duplicate, start.partSize, start.parts], ['multipart', false, 8, 3]);

      const { parts } = await files.uploadPartUrls(start.uploadId, { partNumbers: [3, 1, 2] });
      assert.deepEqual(parts.map((part) => part.partNumber), [3, 1, 2]);
      const sent = [];
      for (const { partNumber, url } of parts) {
        // Storage takes no token: a plain PUT to the signed address.
        const stored = await fetch(url, { method: 'PUT', body: bytes.slice((partNumber - 1) * 8, partNumber * 8) });
        assert.equal(stored.status, 200);
        sent.push({ partNumber, etag: stored.headers.get('etag') });
      }
      sent.sort((a, b) => a.partNumber - b.partNumber);
      const status = await files.uploadStatus(start.uploadId);
      assertShape(status, UPLOAD_STATUS, 'upload status');
      assert.deepEqual(status.done, sent.map((part, i) => ({ ...part, size: i < 2 ? 8 : 4 })));

      const wrong = await files
        .completeUpload(start.uploadId, { parts: sent.map((part) => ({ ...part, etag: '"x"' })) })
        .catch((error) => error);
      assert.deepEqual([wrong.code, wrong.status], ['upload_incomplete', 400]);
      const { drop } = await files.completeUpload(start.uploadId, { parts: sent, tags: ['Notes'] });
      assertShape(drop, DROP, 'uploaded drop');
      assert.deepEqual([drop.kind, drop.platform, drop.file.class, drop.tags], ['file', 'upload', 'document', ['notes']]);
      assert.equal((await files.completeUpload(start.uploadId, { parts: sent })).drop.id, drop.id);

      const content = await client.raw(files.contentUrl(drop.file.id), {
        headers: { range: 'bytes=7-11', 'x-tessel-workspace': activeId },
      });
      assert.deepEqual([content.status, await content.text()], [206, 'bytes']);

      const again = await files.beginUpload({ name: 'copy.txt', size: bytes.length, mime: 'text/plain', sha256 });
      assertShape(again, UPLOAD_START, 'duplicate start');
      assert.equal(again.duplicate, true);
      const copy = (await files.completeUpload(again.uploadId, {})).drop;
      assert.deepEqual([copy.file.name, copy.file.size], ['copy.txt', 20]);

      await limits({ methodThreshold: 100 });
      const single = await files.beginUpload({ name: 'a.bin', size: 3, mime: '' });
      assertShape(single, UPLOAD_START, 'single put start');
      const put = await fetch(single.url, { method: 'PUT', headers: single.headers, body: 'abc' });
      assert.match(put.headers.get('etag'), /^"[0-9a-f]{32}"$/);
      assert.equal(await files.abortUpload(single.uploadId), undefined);
      const aborted = await files.uploadStatus(single.uploadId).catch((error) => error);
      assert.deepEqual([aborted.code, aborted.status], ['not_found', 404]);

      const usage = await files.usage();
      assertShape(usage, USAGE, 'usage');
      assert.deepEqual([usage.usedBytes, usage.byClass.document.bytes, usage.uploads], [40, 40, true]);
    } finally {
      await fetch(`${apiUrl}/__test/uploads`, {
        method: 'POST',
        body: JSON.stringify({ methodThreshold: 8388608, partSize: 8388608 }),
      });
      api.setWorkspaceTag(null);
    }
  });

  test('a switch made elsewhere fails the call and hands over the active workspace', async () => {
    const { activeId, workspaces } = await client.listWorkspaces();
    const other = await client.createWorkspace({ name: 'Elsewhere' });
    const switches = [];
    api.setWorkspaceTag({ id: activeId, onChanged: (id) => switches.push(id) });
    try {
      const untagged = api.createServiceClient(api.apiBases(apiUrl).service, client.raw, { token });
      api.setWorkspaceTag(null);
      await untagged.setActiveWorkspace({ workspaceId: other.id });
      api.setWorkspaceTag({ id: activeId, onChanged: (id) => switches.push(id) });
      const error = await client.listDrops().catch((caught) => caught);
      assert.deepEqual([error.code, error.status], ['workspace_changed', 409]);
      assert.deepEqual(switches, [other.id]);
    } finally {
      api.setWorkspaceTag(null);
      await client.setActiveWorkspace({ workspaceId: activeId });
      await client.deleteWorkspace(other.id);
    }
    assert.ok(workspaces.length >= 1);
  });

  test('a refused token fails with unauthorized and reaches the 401 callback', async () => {
    const kept = token;
    token = 'not-a-session';
    try {
      const error = await client.status().catch((caught) => caught);
      assert.deepEqual([error.code, error.status], ['unauthorized', 401]);
      await new Promise((done) => setTimeout(done, 10));
      assert.equal(unauthorized, 1);
    } finally {
      token = kept;
    }
  });

  test('the client refuses a record exactly where the service does', async () => {
    const { drop } = await client.createDrop({ note: 'Limits' });
    const project = await client.createProject({ name: 'Limits' });
    const category = { slug: 'c', name: 'C', description: '', position: 0, autoArchive: false };
    const categories = (count) =>
      Array.from({ length: count }, (_, i) => ({ ...category, slug: `c${i}`, position: i }));
    const cases = [
      ['title in characters', 'updateDrop', [drop.id], 'PATCH', `/drops/${drop.id}`, (past) => ({ title: '😀'.repeat(past ? 501 : 500) })],
      ['tags', 'updateDrop', [drop.id], 'PATCH', `/drops/${drop.id}`, (past) => ({ tags: Array.from({ length: past ? 21 : 20 }, (_, i) => `t${i}`) })],
      ['unknown field', 'updateDrop', [drop.id], 'PATCH', `/drops/${drop.id}`, (past) => (past ? { colour: 'red' } : { reviewed: true })],
      ['empty bulk patch', 'bulkUpdate', [], 'POST', '/drops/bulk', (past) => ({ ids: [drop.id], patch: past ? {} : { pinned: true } }), 'empty_patch'],
      ['icon', 'createProject', [], 'POST', '/projects', (past) => ({ name: 'p', icon: past ? 'lucide:Air' : 'lucide:air' }), 'bad_icon'],
      ['icon text', 'createProject', [], 'POST', '/projects', (past) => ({ name: 'p', icon: '🧭'.repeat(past ? 17 : 16) }), 'bad_icon'],
      ['position', 'updateProject', [project.id], 'PATCH', `/projects/${project.id}`, (past) => ({ position: past ? 2 ** 53 : 2 ** 53 - 1 })],
      ['category list', 'saveCategories', [], 'PUT', '/categories', (past) => ({ categories: categories(past ? 51 : 50) })],
      ['category slugs', 'saveCategories', [], 'PUT', '/categories', (past) => ({ categories: past ? [category, category] : categories(2) })],
      ['workspace name', 'createWorkspace', [], 'POST', '/workspaces', (past) => ({ name: 'w'.repeat(past ? 65 : 64) })],
    ];
    const base = api.apiBases(apiUrl).service;
    for (const [name, operation, args, method, path, body, code = 'invalid_body'] of cases) {
      await client[operation](...args, body(false)).catch((error) => assert.fail(`${name} at the limit: ${error}`));
      const refused = await client[operation](...args, body(true)).catch((error) => error);
      assert.deepEqual([refused.code, refused.status], [code, 0], `${name}: the client refuses it unsent`);
      const answer = await client.raw(base + path, { method, body: JSON.stringify(body(true)) });
      assert.deepEqual([answer.status, (await answer.json()).error], [400, code], `${name}: the service refuses it`);
    }
  });
});

/** Signs in with a code from the test mailbox; answers the session token. */
async function signIn(apiUrl, email) {
  const post = (path, body) =>
    fetch(`${apiUrl}${path}`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    });
  const sent = await post('/api/auth/email-otp/send-verification-otp', { email, type: 'sign-in' });
  assert.equal(sent.status, 200);
  const { code } = await (await fetch(`${apiUrl}/__test/mailbox?email=${encodeURIComponent(email)}`)).json();
  const signedIn = await post('/api/auth/sign-in/email-otp', { email, otp: code });
  assert.equal(signedIn.status, 200);
  return signedIn.headers.get('set-auth-token');
}
