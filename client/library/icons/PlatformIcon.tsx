import {
  Butterfly,
  Camera,
  ChatCircleDots,
  DiscordLogo,
  Envelope,
  FacebookLogo,
  GithubLogo,
  Globe,
  InstagramLogo,
  LinkedinLogo,
  MessengerLogo,
  MicrosoftTeamsLogo,
  PinterestLogo,
  RedditLogo,
  Robot,
  SlackLogo,
  TelegramLogo,
  ThreadsLogo,
  TiktokLogo,
  UploadSimple,
  WhatsappLogo,
  XLogo,
  YoutubeLogo,
  type Icon,
} from '@phosphor-icons/react';
import type { Source } from '../../core/model/sources';

const ICONS: Record<Source, Icon> = {
  x: XLogo,
  instagram: InstagramLogo,
  threads: ThreadsLogo,
  reddit: RedditLogo,
  linkedin: LinkedinLogo,
  youtube: YoutubeLogo,
  tiktok: TiktokLogo,
  github: GithubLogo,
  pinterest: PinterestLogo,
  bluesky: Butterfly,
  facebook: FacebookLogo,
  web: Globe,
  slack: SlackLogo,
  upload: UploadSimple,
  email: Envelope,
  telegram: TelegramLogo,
  whatsapp: WhatsappLogo,
  kakao: ChatCircleDots,
  messenger: MessengerLogo,
  teams: MicrosoftTeamsLogo,
  discord: DiscordLogo,
  capture: Camera,
  agent: Robot,
};

export function PlatformIcon({ platform, size = 16 }: { platform: Source; size?: number }) {
  const Glyph = ICONS[platform] ?? Globe;
  return (
    <Glyph size={size} aria-hidden="true" className="platform-icon" data-platform={platform} />
  );
}
