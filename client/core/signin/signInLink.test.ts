import { signInLinkToken } from './signInLink';

describe('sign-in links', () => {
  test.each([
    ['tessel://signin?token=abcd1234', 'abcd1234'],
    ['TESSEL://SignIn?token=abcd_12-34', 'abcd_12-34'],
    ['tessel:signin?token=abcd1234', 'abcd1234'],
    ['tessel:///signin?token=abcd1234', 'abcd1234'],
    [`tessel://signin?token=${'a'.repeat(256)}`, 'a'.repeat(256)],
    ['tessel://signin?token=abc1234', null],
    [`tessel://signin?token=${'a'.repeat(257)}`, null],
    ['tessel://signin?token=abcd.1234', null],
    ['tessel://signin', null],
    ['tessel://open?token=abcd1234', null],
    ['https://signin?token=abcd1234', null],
    ['not a url', null],
  ])('%s gives %j', (link, token) => {
    expect(signInLinkToken(link)).toBe(token);
  });
});
