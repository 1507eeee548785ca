// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { jsonLines } from './jsonLines';

/** A body that arrives in exactly these pieces of bytes. */
function body(pieces: Uint8Array[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(controller) {
      for (const piece of pieces) controller.enqueue(piece);
      controller.close();
    },
  });
}

/** The text's bytes cut at the given byte offsets. */
function cut(text: string, at: number[]): Uint8Array[] {
  const bytes = new TextEncoder().encode(text);
  const borders = [0, ...at, bytes.length];
  return borders.slice(1).map((end, index) => bytes.slice(borders[index], end));
}

async function read(pieces: Uint8Array[]): Promise<unknown[]> {
  const values: unknown[] = [];
  for await (const value of jsonLines(body(pieces))) values.push(value);
  return values;
}

const TWO_LINES = '{"q":"카페"}\n{"n":2}\n';
const KOREAN_START = TWO_LINES.indexOf('카');

describe('reading newline-separated JSON', () => {
  test.each<[string, Uint8Array[], unknown[]]>([
    ['whole lines in one piece', cut(TWO_LINES, []), [{ q: '카페' }, { n: 2 }]],
    ['a line split in two pieces', cut(TWO_LINES, [4]), [{ q: '카페' }, { n: 2 }]],
    [
      'a Korean character split between pieces',
      cut(TWO_LINES, [KOREAN_START + 1, KOREAN_START + 2]),
      [{ q: '카페' }, { n: 2 }],
    ],
    [
      'every byte a piece of its own',
      cut(
        TWO_LINES,
        Array.from({ length: 20 }, (_, at) => at + 1),
      ),
      [{ q: '카페' }, { n: 2 }],
    ],
    [
      'the newline alone in the next piece',
      cut(TWO_LINES, [TWO_LINES.indexOf('\n')]),
      [{ q: '카페' }, { n: 2 }],
    ],
    ['the last line without a newline', cut('{"a":1}\n{"b":2}', [10]), [{ a: 1 }, { b: 2 }]],
    [
      'blank lines and carriage returns',
      cut('\n{"a":1}\r\n  \n\n{"b":2}\r\n', [3]),
      [{ a: 1 }, { b: 2 }],
    ],
    ['a line that is not JSON ends the reading', cut('{"a":1}\n{"b":\n{"c":3}\n', []), [{ a: 1 }]],
    ['a broken last line without a newline', cut('{"a":1}\n{"b":', []), [{ a: 1 }]],
    ['an empty body', [], []],
  ])('%s', async (_, pieces, expected) => {
    expect(await read(pieces)).toEqual(expected);
  });

  test('each line is handed on as soon as it is complete, before the body ends', async () => {
    let push: (text: string) => void = () => undefined;
    const stream = new ReadableStream<Uint8Array>({
      start(controller) {
        push = (text) => controller.enqueue(new TextEncoder().encode(text));
      },
    });
    const lines = jsonLines(stream);
    push('{"first":true}\n{"sec');
    expect((await lines.next()).value).toEqual({ first: true });
    push('ond":true}\n');
    expect((await lines.next()).value).toEqual({ second: true });
    await lines.return(undefined);
  });
});
