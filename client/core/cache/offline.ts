import { TesselApiError } from '../api/errors';

/** Whether a failure means the service could not be reached, rather than that it said no. */
export function isOffline(error: unknown): boolean {
  // A fetch that never got an answer rejects with the platform's TypeError.
  return (
    (error instanceof TesselApiError && error.code === 'network') || error instanceof TypeError
  );
}
