const EMAIL_SHAPE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Whether a trimmed address looks like one: name, "@", domain, ".", ending. */
export function isEmailShape(email: string): boolean {
  return EMAIL_SHAPE.test(email);
}

/** The six digits of a typed code ("123 456" included), or null when it has more or fewer. */
export function codeDigits(code: string): string | null {
  const digits = code.replace(/[^0-9]/g, '');
  return digits.length === 6 ? digits : null;
}
