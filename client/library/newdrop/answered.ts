import { TesselApiError } from '../../core/api/errors';

/** The answer a call must carry; an empty one is a failure like any other. */
export function answered<T>(answer: T | null | undefined): T {
  if (answer === null || answer === undefined) throw new TesselApiError('internal', 0);
  return answer;
}
