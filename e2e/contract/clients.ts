// What the contract test drives: the client's own service clients and request records, bundled
// for Node as they are.
export { createAuthorisedFetch } from '../../client/core/api/authorisedFetch';
export { apiBases } from '../../client/core/api/bases';
export { TesselApiError } from '../../client/core/api/errors';
export { createFilesClient } from '../../client/core/api/filesClient';
export { createRootClient } from '../../client/core/api/rootClient';
export { createServiceClient } from '../../client/core/api/serviceClient';
export { setWorkspaceTag } from '../../client/core/api/workspaceTag';
export { dropPatchSchema } from '../../client/core/model/dropRequests';
export { categoriesSchema } from '../../client/core/model/libraryRequests';
export { DROP_KINDS, SOURCES } from '../../client/core/model/sources';
