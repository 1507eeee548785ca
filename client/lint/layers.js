/**
 * The client's layers, held by the linter rather than by review:
 *
 *   core/      the foundation: imports no feature and not the app;
 *   a feature  (library/, assistant/, ...) imports the core, and another feature only through that
 *              folder's public entry (its index.ts); never the app;
 *   app/       the top layer that composes the features with the core and with each other; it
 *              reaches each feature through its public entry only.
 *
 * Imports are relative, so a rule knows where an import lands by how far it climbs: a file n
 * folders below client/ reaches a top-level folder with exactly n `../`. Each depth gets its own
 * rule, so a folder deep inside a layer that shares a name with a layer is never mistaken for it.
 */
export const FEATURES = [
  'library',
  'assistant',
  'insight',
  'team',
  'integrations',
  'settings',
  'onboarding',
];

const DEEPEST = 8;
const SOURCES = '*.{ts,tsx,js,jsx,mjs}';

const oneOf = (names) => `(?:${names.join('|')})`;
const climb = (depth) => `^(?:\\.\\./){${depth}}`;
/** Into the folder, anywhere. */
const into = (depth, names) => `${climb(depth)}${oneOf(names)}(?:/|$)`;
/** Into the folder past its public entry. */
const pastEntry = (depth, names) => `${climb(depth)}${oneOf(names)}/(?!index(?:\\.tsx?)?$)`;

const MESSAGES = {
  core: 'The core imports no feature and not the app: let client/app hand it what it needs.',
  app: 'Nothing but client/app imports the app layer.',
  entry: "Reach a feature only through its public entry (the folder's index.ts).",
};

/** The patterns that hold in one layer, for a file `depth` folders below client/. */
function patterns(layer, depth) {
  if (layer === 'core')
    return [{ regex: into(depth, ['app', ...FEATURES]), message: MESSAGES.core }];
  if (layer === 'app') return [{ regex: pastEntry(depth, FEATURES), message: MESSAGES.entry }];
  const others = FEATURES.filter((feature) => feature !== layer);
  return [
    { regex: into(depth, ['app']), message: MESSAGES.app },
    { regex: pastEntry(depth, others), message: MESSAGES.entry },
  ];
}

/** Flat-config entries that hold the layers: one per layer and depth of file. */
export function layerRules() {
  const entries = [];
  for (const layer of ['core', 'app', ...FEATURES]) {
    for (let depth = 1; depth <= DEEPEST; depth += 1) {
      const folders = Array.from({ length: depth - 1 }, () => '*/').join('');
      entries.push({
        files: [`${layer}/${folders}${SOURCES}`],
        rules: { 'no-restricted-imports': ['error', { patterns: patterns(layer, depth) }] },
      });
    }
  }
  return entries;
}
