/**
 * The values of a body of newline-separated JSON as they arrive, a line at a time whatever the
 * chunks it comes in (a line, or a character, may be split between two); the last line needs no
 * newline. Blank lines are skipped. A line that is not JSON ends the reading there: what follows
 * it cannot be trusted to start where a line starts.
 */
export async function* jsonLines(body: ReadableStream<Uint8Array>): AsyncGenerator<unknown> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let rest = '';
  try {
    for (;;) {
      const { done, value } = await reader.read();
      rest += done ? decoder.decode() : decoder.decode(value, { stream: true });
      const lines = rest.split('\n');
      rest = done ? '' : (lines.pop() ?? '');
      for (const line of lines) {
        if (!line.trim()) continue;
        let parsed: unknown;
        try {
          parsed = JSON.parse(line);
        } catch {
          return;
        }
        yield parsed;
      }
      if (done) return;
    }
  } finally {
    // Stopped early (a bad line, or the reader no longer wants it): the rest is not fetched.
    reader.cancel().catch(() => undefined);
  }
}
