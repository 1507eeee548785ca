// @vitest-environment node
import { join } from 'node:path';
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

const client = join(import.meta.dirname, '..');
const eslint = new ESLint({ cwd: client });

/** The messages of the layer rule for `source` imported by a file at `path` under client/. */
async function refusals(path: string, source: string): Promise<string[]> {
  const [result] = await eslint.lintText(`import { thing } from '${source}';\nvoid thing;\n`, {
    filePath: join(client, path),
  });
  return (result?.messages ?? [])
    .filter((message) => message.ruleId === 'no-restricted-imports' || message.fatal)
    .map((message) => message.message);
}

describe('the layer rule', () => {
  it.each([
    ['core/sync/snippet.ts', '../../library', 'The core imports no feature'],
    ['core/sync/snippet.ts', '../../library/store/createLibrary', 'The core imports no feature'],
    ['core/snippet.tsx', '../app/shell/SignedInShell', 'The core imports no feature'],
    ['core/sync/testing/snippet.ts', '../../../assistant', 'The core imports no feature'],
    ['library/store/snippet.ts', '../../app/shell/SignedInShell', 'Nothing but client/app'],
    ['library/store/snippet.ts', '../../team/members/list', 'only through its public entry'],
    ['app/shell/snippet.tsx', '../../library/store/createLibrary', 'only through its public entry'],
  ])('refuses %s importing %s', async (path, source, message) => {
    const found = await refusals(path, source);
    expect(found).toHaveLength(1);
    expect(found[0]).toContain(message);
  });

  it.each([
    ['core/sync/snippet.ts', '../api/serviceClient'],
    // Inside the core, a folder named like a feature is only the core's own.
    ['core/model/testing/snippet.ts', '../library'],
    ['library/store/snippet.ts', '../../core/sync/libraryStore'],
    ['library/store/snippet.ts', '../../team'],
    ['library/store/snippet.ts', '../../team/index'],
    ['app/shell/snippet.tsx', '../../library'],
    ['app/shell/snippet.tsx', '../../core/chrome/TitleBar'],
  ])('lets %s import %s', async (path, source) => {
    expect(await refusals(path, source)).toEqual([]);
  });
});
