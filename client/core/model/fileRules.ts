export const FILE_CLASSES = [
  'document',
  'spreadsheet',
  'presentation',
  'image',
  'video',
  'audio',
  'archive',
  'code',
  'other',
] as const;
export type FileClass = (typeof FILE_CLASSES)[number];

export const FILE_KINDS = [
  'pdf',
  'document',
  'spreadsheet',
  'slides',
  'image',
  'video',
  'audio',
  'archive',
  'text',
  'other',
] as const;
export type FileKind = (typeof FILE_KINDS)[number];

const EXTENSIONS: Record<Exclude<FileClass, 'other'>, string> = {
  document: 'pdf doc docx hwp hwpx txt md markdown rtf odt pages epub eml',
  spreadsheet: 'xlsx xls xlsm csv tsv numbers ods',
  presentation: 'pptx ppt key odp',
  image: 'png jpg jpeg gif webp heic heif avif svg bmp tif tiff psd ai fig sketch',
  video: 'mp4 mov m4v webm mkv avi',
  audio: 'mp3 m4a wav aac ogg flac opus',
  archive: 'zip rar 7z tar gz tgz',
  code: 'json yaml yml toml xml html htm css js mjs ts tsx jsx py rb go rs java kt swift c cpp h sh sql ipynb',
};

const CLASS_OF_EXTENSION = new Map<string, FileClass>(
  Object.entries(EXTENSIONS).flatMap(([fileClass, list]) =>
    list.split(' ').map((ext) => [ext, fileClass as FileClass] as const),
  ),
);

// Tried in order on the media type without parameters.
const MEDIA_RULES: readonly [(type: string) => boolean, FileClass][] = [
  [(type) => type.startsWith('image/'), 'image'],
  [(type) => type.startsWith('video/'), 'video'],
  [(type) => type.startsWith('audio/'), 'audio'],
  [(type) => type === 'application/pdf', 'document'],
  [(type) => ['text/plain', 'text/markdown', 'text/rtf'].includes(type), 'document'],
  [containsAny('wordprocessingml', 'msword', 'opendocument.text', 'hwp'), 'document'],
  [
    (type) =>
      type === 'text/csv' ||
      containsAny('spreadsheetml', 'ms-excel', 'opendocument.spreadsheet')(type),
    'spreadsheet',
  ],
  [containsAny('presentationml', 'ms-powerpoint', 'opendocument.presentation'), 'presentation'],
  [containsAny('zip', 'x-rar', 'x-7z', 'x-tar', 'gzip'), 'archive'],
  [
    (type) =>
      type.startsWith('text/') ||
      containsAny('json', 'yaml', 'xml', 'javascript', 'typescript', 'x-python', 'x-sh')(type),
    'code',
  ],
];

function containsAny(...parts: string[]): (type: string) => boolean {
  return (type) => parts.some((part) => type.includes(part));
}

function bareMediaType(mime: string): string {
  return (mime.split(';')[0] ?? '').trim().toLowerCase();
}

/**
 * The extension of a file name: after the last dot of the last path segment, lower-cased, when
 * that dot is neither first nor last and 1 to 10 letters or digits follow it; else null.
 */
export function fileExtension(name: string): string | null {
  const segment = name.slice(Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
  const dot = segment.lastIndexOf('.');
  if (dot <= 0 || dot === segment.length - 1) return null;
  const ext = segment.slice(dot + 1).toLowerCase();
  return /^[\p{L}\p{Nd}]{1,10}$/u.test(ext) ? ext : null;
}

/** From the extension first, then from the media type. */
export function fileClass(ext: string | null, mime: string): FileClass {
  const byExtension = ext ? CLASS_OF_EXTENSION.get(ext.toLowerCase()) : undefined;
  if (byExtension) return byExtension;
  const type = bareMediaType(mime);
  if (type === '' || type === 'application/octet-stream') return 'other';
  return MEDIA_RULES.find(([matches]) => matches(type))?.[1] ?? 'other';
}

const TEXT_EXTENSIONS = new Set(['txt', 'md', 'markdown']);

/** What the library shows and filters by. */
export function fileKind(ext: string | null, mime: string): FileKind {
  const type = bareMediaType(mime);
  const extension = ext ? ext.toLowerCase() : null;
  if (extension === 'pdf' || (!extension && type === 'application/pdf')) return 'pdf';
  const of = fileClass(extension, mime);
  if (of === 'presentation') return 'slides';
  if (of === 'code') return 'text';
  if (of === 'document') {
    const plain = extension ? TEXT_EXTENSIONS.has(extension) : type.startsWith('text/');
    return plain ? 'text' : 'document';
  }
  return of;
}

/** A kind given by name; the class names `presentation` and `code` read as their kinds. */
export function parseFileKind(name: string): FileKind | null {
  const lower = name.toLowerCase();
  if (lower === 'presentation') return 'slides';
  if (lower === 'code') return 'text';
  return (FILE_KINDS as readonly string[]).includes(lower) ? (lower as FileKind) : null;
}
