/** What the host tells the client about itself (`app_info`). */
export interface AppInfo {
  version: string;
  apiUrl: string;
  webUrl: string;
  e2e: boolean;
}

/** One record of the accounts index the host keeps in the system's secret store. */
export interface AccountSummary {
  userId: string;
  email: string;
  name: string;
  image: string | null;
}

/** One bookmark read from a browser installed on this computer. */
export interface BookmarkEntry {
  url: string;
  title: string;
  folderPath: string[];
  addedAt: number | null;
  browser: 'chrome' | 'edge' | 'brave' | 'arc' | 'firefox';
  profile: string;
}
