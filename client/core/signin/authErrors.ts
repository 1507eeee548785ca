export const AUTH_ERROR_CODES = [
  'invalid_email',
  'invalid_code',
  'too_many_tries',
  'rate_limited',
  'network',
  'failed',
] as const;

export type AuthErrorCode = (typeof AUTH_ERROR_CODES)[number];

/** Every failure of the sign-in client. The message is the code. */
export class AuthError extends Error {
  override readonly name = 'AuthError';
  constructor(readonly code: AuthErrorCode) {
    super(code);
  }
}

/** The code the sign-in screen shows for any failure. */
export function authErrorCode(error: unknown): AuthErrorCode {
  return error instanceof AuthError ? error.code : 'failed';
}
