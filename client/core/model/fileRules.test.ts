import { describe, expect, it } from 'vitest';
import { fileClass, fileExtension, fileKind, parseFileKind } from './fileRules';

describe('fileExtension', () => {
  it.each([
    ['archive.tar.gz', 'gz'],
    ['Report.PDF', 'pdf'],
    ['.bashrc', null],
    ['notes.', null],
    ['dir.v2/README', null],
    ['C:\\Users\\ann\\photo.HEIC', 'heic'],
    ['a/b.c/d.md', 'md'],
    ['movie.mp4?', null],
    ['data.abcdefghij', 'abcdefghij'],
    ['data.abcdefghijk', null],
    ['plain', null],
  ])('%s has %s', (name, ext) => {
    expect(fileExtension(name)).toBe(ext);
  });
});

describe('fileClass', () => {
  it.each([
    ['gz', '', 'archive'],
    ['PDF', '', 'document'],
    ['ipynb', 'application/octet-stream', 'code'],
    ['key', 'application/zip', 'presentation'],
    [null, 'image/x-icon', 'image'],
    [null, 'VIDEO/mp4; codecs=avc1', 'video'],
    [null, 'audio/webm', 'audio'],
    [null, 'application/pdf', 'document'],
    [null, 'text/markdown', 'document'],
    [null, 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'document'],
    [null, 'application/x-hwp', 'document'],
    [null, 'text/csv', 'spreadsheet'],
    [null, 'application/vnd.ms-excel', 'spreadsheet'],
    [null, 'application/vnd.oasis.opendocument.presentation', 'presentation'],
    [null, 'application/gzip', 'archive'],
    [null, 'application/ld+json', 'code'],
    [null, 'text/x-c', 'code'],
    ['xyz', 'text/html', 'code'],
    [null, 'application/octet-stream', 'other'],
    [null, '', 'other'],
    ['xyz', 'application/x-unknown', 'other'],
  ])('%s with %s is %s', (ext, mime, expected) => {
    expect(fileClass(ext, mime)).toBe(expected);
  });
});

describe('fileKind', () => {
  it.each([
    ['pdf', 'application/octet-stream', 'pdf'],
    [null, 'application/pdf', 'pdf'],
    ['docx', '', 'document'],
    ['md', 'text/markdown', 'text'],
    ['txt', '', 'text'],
    [null, 'text/plain', 'text'],
    ['rtf', 'text/rtf', 'document'],
    ['pptx', '', 'slides'],
    ['py', '', 'text'],
    ['csv', 'text/csv', 'spreadsheet'],
    ['zip', '', 'archive'],
    [null, '', 'other'],
  ])('%s with %s is %s', (ext, mime, expected) => {
    expect(fileKind(ext, mime)).toBe(expected);
  });

  it.each([
    ['PDF', 'pdf'],
    ['presentation', 'slides'],
    ['Code', 'text'],
    ['slides', 'slides'],
    ['folder', null],
  ])('reads the kind named %s as %s', (name, kind) => {
    expect(parseFileKind(name)).toBe(kind);
  });
});
