import { MAX_IDS, trimmed } from './requestFields';
import { z } from './zod';

const workspaceName = trimmed(1, 64);
const slackConversation = z.string().regex(/^[CDG][A-Z0-9]{6,}$/);

/** PUT /workspaces/active and POST /team/join */
export const workspaceChoiceSchema = z.strictObject({ workspaceId: z.string().min(1).max(64) });

/** PATCH /workspaces/{id} */
export const workspaceRenameSchema = z.strictObject({ name: workspaceName });

/** POST /workspaces */
export const newWorkspaceSchema = z.strictObject({
  name: workspaceName,
  claimDomain: z.boolean().optional(),
});

/** POST /drops/{id}/comments and PATCH /comments/{id} */
export const commentSchema = z.strictObject({ body: trimmed(1, 4000) });

/** PUT /slack/channel */
export const slackChannelSchema = z.strictObject({ channelId: slackConversation });

/** PUT /slack/channels */
export const slackChannelsSchema = z.strictObject({
  channelIds: z
    .array(slackConversation)
    .min(1)
    .max(20)
    .refine((ids) => new Set(ids).size === ids.length),
});

/** POST /inbox/read; without `ids` every item is read. */
export const inboxReadSchema = z.strictObject({
  ids: z.array(z.string().max(64)).max(MAX_IDS).optional(),
});

export type WorkspaceChoice = z.input<typeof workspaceChoiceSchema>;
export type WorkspaceRename = z.input<typeof workspaceRenameSchema>;
export type NewWorkspace = z.input<typeof newWorkspaceSchema>;
export type CommentBody = z.input<typeof commentSchema>;
export type SlackChannel = z.input<typeof slackChannelSchema>;
export type SlackChannels = z.input<typeof slackChannelsSchema>;
export type InboxRead = z.input<typeof inboxReadSchema>;
