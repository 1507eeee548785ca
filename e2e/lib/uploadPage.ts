// A page that runs the client's upload engine on a file chosen in its file input, against a
// service over real HTTP, for the browser tests and the upload benchmark. Nothing here is the
// engine's: it only wires the client's own pieces together as the app will.
import { createAuthorisedFetch } from '../../client/core/api/authorisedFetch';
import { apiBases } from '../../client/core/api/bases';
import { createFilesClient } from '../../client/core/api/filesClient';
import { setWorkspaceTag } from '../../client/core/api/workspaceTag';
import type { UploadProgress } from '../../client/core/uploads/progressMeter';
import { putToStorage } from '../../client/core/uploads/storagePut';
import { createUploadEngine, type UploadControls } from '../../client/core/uploads/uploadEngine';

interface Session {
  apiUrl: string;
  token: string;
  workspaceId: string;
  /** False: no resume record, so no part is read for its digest. */
  resumable?: boolean;
}

interface Run {
  startedAt: number;
  /** When every byte was in storage: the upload's completion was asked for. */
  sentAt: number | null;
  endedAt: number | null;
  progress: UploadProgress | null;
  reports: number;
  result: unknown;
  error: { code: string; status: number } | null;
}

const input = document.createElement('input');
input.type = 'file';
input.setAttribute('aria-label', 'File');
document.body.append(input);

let run: Run | null = null;
let controls: UploadControls | null = null;

function chosenFile(): File {
  const file = input.files?.[0];
  if (!file) throw new Error('no file chosen');
  return file;
}

function begin(): Run {
  run = {
    startedAt: performance.now(),
    sentAt: null,
    endedAt: null,
    progress: null,
    reports: 0,
    result: null,
    error: null,
  };
  return run;
}

function settle(current: Run, work: Promise<unknown>): void {
  work.then(
    (result) => Object.assign(current, { result, endedAt: performance.now() }),
    (error: { code?: string; status?: number }) =>
      Object.assign(current, {
        error: { code: String(error?.code ?? error), status: error?.status ?? 0 },
        endedAt: performance.now(),
      }),
  );
}

const page = {
  /** Uploads the chosen file with the engine, keeping a resume record in the workspace's scope. */
  upload(session: Session): void {
    const { apiUrl, token, workspaceId } = session;
    setWorkspaceTag({ id: workspaceId, onChanged: () => undefined });
    const fetch = createAuthorisedFetch({
      apiUrl,
      token: () => token,
      onUnauthorized: () => undefined,
    });
    const files = createFilesClient(apiBases(apiUrl).files, fetch);
    const current = begin();
    const engine = createUploadEngine({
      ...files,
      completeUpload: (...args) => {
        current.sentAt ??= performance.now();
        return files.completeUpload(...args);
      },
    });
    settle(
      current,
      engine.run(chosenFile(), {
        resumeScope: session.resumable === false ? undefined : workspaceId,
        onControl: (given) => (controls = given),
        onProgress: (progress) => {
          current.progress = progress;
          current.reports += 1;
        },
      }),
    );
  },

  /** Sends the chosen file as it is, one PUT after another to the given addresses, no engine. */
  rawPuts(urls: string[], partSize: number): void {
    const file = chosenFile();
    const current = begin();
    const send = async () => {
      for (const [index, url] of urls.entries()) {
        const body = file.slice(index * partSize, (index + 1) * partSize);
        const signal = new AbortController().signal;
        await putToStorage({ url, headers: {}, body, signal, onProgress: () => undefined });
      }
    };
    settle(
      current,
      send().then(() => (current.sentAt = performance.now())),
    );
  },

  pause: () => controls?.pause(),
  resume: () => controls?.resume(),
  run: () => run,
  /** The resume records the page keeps. */
  records: () =>
    Object.keys(localStorage)
      .filter((key) => key.startsWith('tessel.upload:'))
      .map((key) => JSON.parse(localStorage.getItem(key) ?? 'null') as unknown),
};

Object.assign(window, { uploadPage: page });
