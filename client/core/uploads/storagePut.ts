import type { StoragePutRequest } from './environment';
import { UploadFailure } from './uploadFailure';

/**
 * A PUT straight to storage with the platform's request object, for its upload progress. It goes
 * around the authorised fetch on purpose: storage gets neither the token nor the workspace header,
 * and no cookie.
 */
export function putToStorage(request: StoragePutRequest): Promise<string | null> {
  const { url, headers, body, signal, onProgress } = request;
  return new Promise((resolve, reject) => {
    const aborted = () => new DOMException('The part was stopped', 'AbortError');
    if (signal.aborted) {
      reject(aborted());
      return;
    }
    const xhr = new XMLHttpRequest();
    const stop = () => xhr.abort();
    const settle = () => signal.removeEventListener('abort', stop);
    xhr.open('PUT', url);
    xhr.withCredentials = false;
    for (const [name, value] of Object.entries(headers)) xhr.setRequestHeader(name, value);
    xhr.upload.onprogress = (event) => onProgress(event.loaded);
    xhr.onload = () => {
      settle();
      if (xhr.status >= 200 && xhr.status < 300) resolve(xhr.getResponseHeader('etag'));
      else reject(new UploadFailure('storage_failed', xhr.status));
    };
    xhr.onerror = () => {
      settle();
      reject(new UploadFailure('network', 0));
    };
    xhr.onabort = () => {
      settle();
      reject(aborted());
    };
    signal.addEventListener('abort', stop);
    xhr.send(body);
  });
}
