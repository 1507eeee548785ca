/** The signed-in user as the root knows it. */
export interface RootUser {
  id: string;
  name: string;
  email: string;
  image: string | null;
}

export type RootState =
  | { name: 'starting' }
  | { name: 'signed-out' }
  | { name: 'adding'; user: RootUser }
  | { name: 'signed-in'; user: RootUser };
