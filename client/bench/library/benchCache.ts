/** Where the first-rows benchmark keeps its cached list, as the app keeps a user's. */
export const BENCH_CACHE = 'tessel-first-rows-bench';
export const BENCH_USER = 'bench-user';
export const BENCH_WORKSPACE = 'w1';
export const BENCH_LIST_KEY = `${BENCH_USER}:${BENCH_WORKSPACE}:drops`;
