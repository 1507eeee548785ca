import { z } from 'zod';

// The app's content security policy forbids eval; left to itself zod probes for it on first use.
z.config({ jitless: true });

export { z };
