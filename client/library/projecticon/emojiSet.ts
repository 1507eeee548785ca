import type { IconSet } from './iconSet';

interface CompactEmoji {
  unicode: string;
  label: string;
  tags?: string[];
  group?: number;
  order?: number;
}

// The skin-tone swatches are parts of other emoji, not emoji to pick.
const COMPONENT_GROUP = 2;

const loaders: Record<'en' | 'ko', () => Promise<{ default: CompactEmoji[] }>> = {
  en: () => import('emojibase-data/en/compact.json'),
  ko: () => import('emojibase-data/ko/compact.json'),
};

const loading = new Map<string, Promise<EmojiSet>>();

/** The emoji in their usual order, named in one language, searched like the icons. */
export interface EmojiSet extends Pick<IconSet, 'names' | 'words'> {
  /** Each emoji's name in the language. */
  label(emoji: string): string;
}

/** The data of a language is a chunk of its own, fetched from the app's assets on first use. */
export function loadEmoji(language: string): Promise<EmojiSet> {
  const locale = language.split('-')[0] === 'ko' ? 'ko' : 'en';
  let set = loading.get(locale);
  if (!set) {
    set = loaders[locale]().then(({ default: data }) => emojiSetOf(data));
    set.catch(() => loading.delete(locale));
    loading.set(locale, set);
  }
  return set;
}

function emojiSetOf(data: readonly CompactEmoji[]): EmojiSet {
  const listed = data
    .filter((emoji) => emoji.group !== undefined && emoji.group !== COMPONENT_GROUP)
    .sort((a, b) => (a.order ?? 0) - (b.order ?? 0));
  const labels = new Map(listed.map((emoji) => [emoji.unicode, emoji.label]));
  return {
    names: listed.map((emoji) => emoji.unicode),
    words: listed.map((emoji) => [emoji.label, ...(emoji.tags ?? [])].join(' ').toLowerCase()),
    label: (emoji) => labels.get(emoji) ?? emoji,
  };
}
