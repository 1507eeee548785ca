import { readJson, readText, writeJson, writeText } from '../../core/storage/storage';
import { storageKeys } from '../../core/storage/storageKeys';

export const SIDEBAR_SECTIONS = ['projects', 'files', 'categories', 'platforms', 'tags'] as const;
export type SidebarSection = (typeof SIDEBAR_SECTIONS)[number];

export const ROW_CHOICES = [3, 5, 10, 20, 'all'] as const;
export type Rows = (typeof ROW_CHOICES)[number];

export type HideableView = 'archive' | 'trash';
export type OrderedSection = 'platforms' | 'tags';

export interface SidebarConfig {
  order: SidebarSection[];
  hidden: SidebarSection[];
  rows: Record<SidebarSection, Rows>;
  collapsed: SidebarSection[];
  itemOrder: Partial<Record<OrderedSection, string[]>>;
  hiddenViews: HideableView[];
}

/** The tags section shows at most this many rows; its "View all" opens the tags page. */
export const TAG_ROWS_MAX = 20;

export const DEFAULT_SIDEBAR: SidebarConfig = {
  order: [...SIDEBAR_SECTIONS],
  hidden: [],
  rows: { projects: 5, files: 10, categories: 5, platforms: 5, tags: 5 },
  collapsed: [],
  itemOrder: {},
  hiddenViews: [],
};

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function listOf<T extends string>(value: unknown, allowed: readonly T[]): T[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.filter((item): item is T => allowed.includes(item as T)))];
}

function strings(value: unknown): string[] | undefined {
  return Array.isArray(value)
    ? [...new Set(value.filter((v) => typeof v === 'string'))]
    : undefined;
}

function rowsOf(value: unknown): Record<SidebarSection, Rows> {
  const stored = isRecord(value) ? value : {};
  const rows = { ...DEFAULT_SIDEBAR.rows };
  for (const section of SIDEBAR_SECTIONS) {
    const choice = stored[section];
    if (ROW_CHOICES.includes(choice as Rows)) rows[section] = choice as Rows;
  }
  if (rows.tags === 'all') rows.tags = TAG_ROWS_MAX;
  return rows;
}

/**
 * A stored configuration made whole: unknown sections dropped, missing ones appended in their
 * usual order, impossible row counts back to their defaults. Anything unreadable is the default.
 */
export function parseSidebarConfig(stored: unknown): SidebarConfig {
  if (!isRecord(stored)) return DEFAULT_SIDEBAR;
  const order = listOf(stored.order, SIDEBAR_SECTIONS);
  const itemOrder = isRecord(stored.itemOrder) ? stored.itemOrder : {};
  const platforms = strings(itemOrder.platforms);
  const tags = strings(itemOrder.tags);
  return {
    order: [...order, ...SIDEBAR_SECTIONS.filter((section) => !order.includes(section))],
    hidden: listOf(stored.hidden, SIDEBAR_SECTIONS),
    rows: rowsOf(stored.rows),
    collapsed: listOf(stored.collapsed, SIDEBAR_SECTIONS),
    itemOrder: { ...(platforms ? { platforms } : {}), ...(tags ? { tags } : {}) },
    hiddenViews: listOf(stored.hiddenViews, ['archive', 'trash'] as const),
  };
}

export function readSidebarConfig(userId: string, workspaceId: string): SidebarConfig {
  return parseSidebarConfig(readJson(storageKeys.sidebarLayout(userId, workspaceId)));
}

export function writeSidebarConfig(userId: string, workspaceId: string, config: SidebarConfig) {
  writeJson(storageKeys.sidebarLayout(userId, workspaceId), config);
}

export const SIDEBAR_WIDTH = { min: 220, max: 480, initial: 270 } as const;

export function clampSidebarWidth(width: number): number {
  if (!Number.isFinite(width)) return SIDEBAR_WIDTH.initial;
  return Math.round(Math.min(SIDEBAR_WIDTH.max, Math.max(SIDEBAR_WIDTH.min, width)));
}

export function readSidebarWidth(): number {
  const text = readText(storageKeys.sidebarWidth);
  return text === null ? SIDEBAR_WIDTH.initial : clampSidebarWidth(Number(text));
}

export function writeSidebarWidth(width: number): void {
  writeText(storageKeys.sidebarWidth, String(clampSidebarWidth(width)));
}

/** The user's order first, then the rest in their natural order. */
export function inUserOrder<T>(items: readonly T[], keyOf: (item: T) => string, order?: string[]) {
  if (!order?.length) return [...items];
  const rank = new Map(order.map((key, index) => [key, index]));
  const listed = items.filter((item) => rank.has(keyOf(item)));
  listed.sort((a, b) => (rank.get(keyOf(a)) ?? 0) - (rank.get(keyOf(b)) ?? 0));
  return [...listed, ...items.filter((item) => !rank.has(keyOf(item)))];
}
