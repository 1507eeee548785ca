export type JsonValue =
  string | number | boolean | null | JsonValue[] | { [key: string]: JsonValue };

/** An answer whose fields the Part that reads it names; the transport passes it on as it came. */
export type JsonObject = { [key: string]: JsonValue };
