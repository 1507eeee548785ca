import type {
  CommitAnswer,
  CreatedDrop,
  DraftAnswer,
  LinkPreview,
  NoteLinksAnswer,
  RetagAnswer,
} from '../model/capture';
import type { Drop, DropList, DropsAnswer, NoteAnswer } from '../model/drop';
import {
  bulkUpdateSchema,
  draftSchema,
  dropIdsSchema,
  dropPatchSchema,
  newDropSchema,
  noteLinksSchema,
} from '../model/dropRequests';
import type { JsonObject } from '../model/json';
import type { Category, Project } from '../model/library';
import {
  categoriesSchema,
  newCategorySchema,
  newProjectSchema,
  projectDropsSchema,
  projectPatchSchema,
  tagDeleteSchema,
  tagRenameSchema,
} from '../model/libraryRequests';
import type { Comment, InboxPage } from '../model/people';
import type { Status, SyncAnswer } from '../model/status';
import {
  commentSchema,
  inboxReadSchema,
  newWorkspaceSchema,
  slackChannelSchema,
  slackChannelsSchema,
  workspaceChoiceSchema,
  workspaceRenameSchema,
} from '../model/teamRequests';
import type {
  ActiveWorkspaceAnswer,
  Workspace,
  WorkspaceList,
  WorkspaceRole,
} from '../model/workspace';
import { del, get, patch, post, put } from './operation';

export interface JoinAnswer {
  /** `joined` means the user is in. */
  outcome: string;
  workspaceId: string;
}

export interface InvitationsAnswer {
  sent: unknown[];
  failed: { email: string; problem: string }[];
}

/** One row per endpoint of the service base. */
export const serviceOperations = {
  status: get('/status').returns<Status>(),
  sync: post('/sync').returns<SyncAnswer>(),

  listDrops: get('/drops').query<{ updatedSince?: string }>().returns<DropList>(),
  listTrash: get('/drops?deleted=1').returns<DropsAnswer>(),
  updateDrop: patch('/drops/{id}').body(dropPatchSchema).returns<Drop>(),
  reprocessDrop: post('/drops/{id}/reprocess').returns<Drop>(),
  deleteDrop: del('/drops/{id}'),
  dropNote: get('/drops/{id}/note').returns<NoteAnswer>(),
  dropAttachments: get('/drops/{id}/attachments').returns<DropsAnswer>(),
  bulkUpdate: post('/drops/bulk').body(bulkUpdateSchema).returns<DropsAnswer>(),
  // Not keep-alive: WebKitGTK fails a keep-alive request whose body the tagging fetch re-wraps,
  // and held deletions are awaited before the window closes or the app quits.
  bulkDelete: post('/drops/bulk-delete').body(dropIdsSchema),
  bulkRestore: post('/drops/bulk-restore').body(dropIdsSchema).returns<DropsAnswer>(),
  purgeDrops: post('/drops/bulk-purge').body(dropIdsSchema),

  previewLink: post('/new-drop/preview').sends<{ url: string }>().returns<LinkPreview>(),
  createDrop: post('/new-drop').body(newDropSchema).returns<CreatedDrop>(),
  createDraft: post('/new-drop/draft').body(draftSchema).returns<DraftAnswer>(),
  commitDraft: post('/new-drop/{id}/done').keepalive().returns<CommitAnswer>(),
  retagNote: post('/new-drop/{id}/retag').keepalive().returns<RetagAnswer>(),
  saveNoteLinks: post('/new-drop/{id}/links').body(noteLinksSchema).returns<NoteLinksAnswer>(),

  listCategories: get('/categories').returns<{ categories: Category[] }>().field('categories'),
  saveCategories: put('/categories')
    .body(categoriesSchema)
    .returns<{ categories: Category[] }>()
    .field('categories'),
  createCategory: post('/categories').body(newCategorySchema).returns<Category>(),
  renameTag: post('/tags/rename').body(tagRenameSchema).returns<DropsAnswer>(),
  deleteTag: post('/tags/delete').body(tagDeleteSchema).returns<DropsAnswer>(),

  listProjects: get('/projects').returns<{ projects: Project[] }>().field('projects'),
  createProject: post('/projects').body(newProjectSchema).returns<Project>(),
  updateProject: patch('/projects/{id}').body(projectPatchSchema).returns<Project>(),
  deleteProject: del('/projects/{id}'),
  addToProject: post('/projects/{id}/drops').body(projectDropsSchema),
  removeFromProject: del('/projects/{id}/drops').body(projectDropsSchema),

  getSettings: get('/settings').returns<JsonObject>(),
  updateSettings: patch('/settings').sends<JsonObject>().returns<JsonObject>(),

  listSlackChannels: get('/slack/channels').returns<{ channels: JsonObject[] }>().field('channels'),
  setSlackChannel: put('/slack/channel').body(slackChannelSchema),
  setSlackChannels: put('/slack/channels').body(slackChannelsSchema),
  disconnectSlack: del('/slack/connection'),

  listWorkspaces: get('/workspaces').returns<WorkspaceList>(),
  setActiveWorkspace: put('/workspaces/active')
    .body(workspaceChoiceSchema)
    .returns<ActiveWorkspaceAnswer>(),
  createWorkspace: post('/workspaces').body(newWorkspaceSchema).returns<Workspace>(),
  renameWorkspace: patch('/workspaces/{id}').body(workspaceRenameSchema).returns<Workspace>(),
  deleteWorkspace: del('/workspaces/{id}').returns<ActiveWorkspaceAnswer>(),

  team: get('/team').returns<JsonObject>(),
  inviteMembers: post('/team/invitations')
    .sends<{ invites: { email: string; role: WorkspaceRole }[] }>()
    .returns<InvitationsAnswer>(),
  resendInvitation: post('/team/invitations/{id}/resend'),
  cancelInvitation: del('/team/invitations/{id}'),
  previewInvitation: get('/team/invitations/{id}/preview').returns<JsonObject>(),
  setMemberRole: patch('/team/members/{id}').sends<{ role: WorkspaceRole }>(),
  removeMember: del('/team/members/{id}'),
  leaveWorkspace: post('/team/leave').returns<ActiveWorkspaceAnswer>(),
  inviteLink: get('/team/link').returns<{ link: JsonObject }>().field('link'),
  setInviteLink: put('/team/link')
    .sends<{ enabled: boolean }>()
    .returns<{ link: JsonObject }>()
    .field('link'),
  resetInviteLink: post('/team/link/reset').returns<{ link: JsonObject }>().field('link'),
  previewInviteLink: get('/team/link/{code}').returns<JsonObject>(),
  joinByLink: post('/team/link/{code}/join').returns<JsonObject>(),
  listDomains: get('/team/domains').returns<{ domains: JsonObject[] }>().field('domains'),
  claimDomain: post('/team/domains').sends<{ domain: string; joinMode?: string }>(),
  setDomainJoinMode: patch('/team/domains').sends<{ domain: string; joinMode: string }>(),
  removeDomain: del('/team/domains').sends<{ domain: string }>(),
  decideJoinRequest: post('/team/requests/{id}').sends<{ approve: boolean }>(),
  joinableWorkspaces: get('/team/joinable')
    .returns<{ workspaces: JsonObject[] }>()
    .field('workspaces'),
  joinWorkspace: post('/team/join').body(workspaceChoiceSchema).returns<JoinAnswer>(),

  listComments: get('/drops/{id}/comments').returns<{ comments: Comment[] }>().field('comments'),
  addComment: post('/drops/{id}/comments').body(commentSchema).returns<Comment>(),
  editComment: patch('/comments/{id}').body(commentSchema).returns<Comment>(),
  deleteComment: del('/comments/{id}'),

  inbox: get('/inbox').query<{ before?: string; limit?: number }>().returns<InboxPage>(),
  markInboxRead: post('/inbox/read').body(inboxReadSchema),
  mentionEmails: get('/preferences/mentions').returns<{ enabled: boolean }>().field('enabled'),
  setMentionEmails: put('/preferences/mentions')
    .sends<{ enabled: boolean }>()
    .returns<{ enabled: boolean }>()
    .field('enabled'),

  listAccounts: get('/accounts').returns<JsonObject>(),
};
