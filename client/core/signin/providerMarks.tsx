import type { ReactElement } from 'react';
import type { SignInProvider } from './providers';

/** Each provider's mark, drawn for a 24-unit box; decorative, since the label names the provider. */
const MARKS: Record<SignInProvider, ReactElement> = {
  google: (
    <g fill="none" strokeWidth="3.6">
      <path d="M20 12A8 8 0 0 1 17.66 17.66M12.4 12H20" stroke="#4285F4" />
      <path d="M17.66 17.66A8 8 0 0 1 5.07 16" stroke="#34A853" />
      <path d="M5.07 16A8 8 0 0 1 5.07 8" stroke="#FBBC05" />
      <path d="M5.07 8A8 8 0 0 1 17.66 6.34" stroke="#EA4335" />
    </g>
  ),
  apple: (
    <g fill="currentColor">
      <path d="M12 7.5c-1.2-.9-2.4-1.3-3.6-1.3C5.9 6.2 4 8.4 4 11.6 4 15.9 6.9 20 9 20c1 0 1.6-.5 3-.5s2 .5 3 .5c2.1 0 5-4.1 5-8.4 0-3.2-1.9-5.4-4.4-5.4-1.2 0-2.4.4-3.6 1.3z" />
      <path d="M12.2 6.2c0-1.8 1.2-3.4 3-3.9 0 1.8-1.2 3.4-3 3.9z" />
    </g>
  ),
  microsoft: (
    <g>
      <rect x="3" y="3" width="8.5" height="8.5" fill="#F25022" />
      <rect x="12.5" y="3" width="8.5" height="8.5" fill="#7FBA00" />
      <rect x="3" y="12.5" width="8.5" height="8.5" fill="#00A4EF" />
      <rect x="12.5" y="12.5" width="8.5" height="8.5" fill="#FFB900" />
    </g>
  ),
  github: (
    <path
      fill="currentColor"
      d="M4.6 10.2 4.9 3.6l4.3 2.9a8.6 8.6 0 0 1 5.6 0l4.3-2.9.3 6.6A7.9 7.9 0 0 1 12 20.5a7.9 7.9 0 0 1-7.4-10.3z"
    />
  ),
  linkedin: (
    <g>
      <rect x="3" y="3" width="18" height="18" rx="3" fill="#fff" />
      <g fill="#0A66C2">
        <rect x="6.5" y="10" width="2.6" height="7.5" />
        <circle cx="7.8" cy="7.3" r="1.5" />
        <path d="M11 10h2.5v1.1c.5-.8 1.4-1.3 2.5-1.3 2 0 3 1.2 3 3.5v4.2h-2.6v-3.8c0-1.1-.4-1.7-1.3-1.7s-1.5.6-1.5 1.7v3.8H11z" />
      </g>
    </g>
  ),
  kakao: (
    <g fill="#000">
      <ellipse cx="12" cy="11" rx="9" ry="7" />
      <path d="M7.5 15.6 6.4 20.4l4.7-3.4z" />
    </g>
  ),
  naver: <path fill="currentColor" d="M5 4h4.6l4.8 7V4H19v16h-4.6l-4.8-7v7H5z" />,
};

export function ProviderMark({ provider }: { provider: SignInProvider }) {
  return (
    <svg className="provider-button__mark" viewBox="0 0 24 24" aria-hidden="true">
      {MARKS[provider]}
    </svg>
  );
}
