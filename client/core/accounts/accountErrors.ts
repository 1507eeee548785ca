/** Failures of the account vault's own rules. The message is the code. */
export class AccountError extends Error {
  override readonly name = 'AccountError';
  constructor(readonly code: 'account_limit' | 'account_not_signed_in') {
    super(code);
  }
}

/** An account that could not be added, with the address it signed in as. */
export class AddAccountError extends Error {
  override readonly name = 'AddAccountError';
  constructor(
    readonly code: 'already_signed_in' | 'account_limit',
    readonly email: string,
  ) {
    super(code);
  }
}
