import { Interrupted, type UploadControl } from './uploadControl';
import { hasCode } from './uploadFailure';

export const ATTEMPTS_PER_STEP = 6;

/** About 1, 2, 4, 8, 16 seconds before attempts 2 to 6, capped at 30, each scaled by 0.5 to 1.5. */
export function backoffDelay(failedAttempt: number, random: number): number {
  return Math.min(30_000, 1_000 * 2 ** (failedAttempt - 1)) * (0.5 + random);
}

export interface RetryContext {
  control: UploadControl;
  random(): number;
  online(): boolean;
  attempts: number;
  /** Marks a wait before a retry as under way for the length of `wait`. */
  waitingToRetry(wait: () => Promise<void>): Promise<void>;
}

/**
 * Runs one step until it succeeds, passing the pause gate before each attempt. A failure that
 * `retryable` accepts is tried again after a backoff; a lost connection while the device is
 * offline waits for it to come back instead and uses up no attempt, nor does a pause.
 */
export async function withRetries<T>(
  context: RetryContext,
  step: () => Promise<T>,
  retryable: (error: unknown) => boolean,
): Promise<T> {
  const { control } = context;
  for (let attempt = 1; ;) {
    await control.passGate();
    try {
      return await step();
    } catch (error) {
      control.throwIfStopped();
      if (error instanceof Interrupted) continue;
      if (!retryable(error)) throw error;
      if (hasCode(error, 'network') && !context.online()) {
        await context.waitingToRetry(() => control.untilOnline());
        continue;
      }
      if (attempt >= context.attempts) throw error;
      const delay = backoffDelay(attempt, context.random());
      await context.waitingToRetry(() => control.sleep(delay));
      attempt += 1;
    }
  }
}
