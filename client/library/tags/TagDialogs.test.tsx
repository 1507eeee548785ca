import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { renderChrome } from '../../core/chrome/testing/renderChrome';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { LibraryProvider } from '../LibraryContext';
import { createLibrary } from '../store/createLibrary';
import { TagDialogs } from './TagDialogs';
import type { TagDialog } from './tagDialog';

const drops = [
  makeDrop({ id: 'a', tags: ['old', 'kept'] }),
  makeDrop({ id: 'b', tags: ['kept'] }),
  makeDrop({ id: 'c', tags: ['other'] }),
];

function renderDialogs(first: TagDialog) {
  const library = createLibrary();
  library.access.write({ load: 'ready', drops, byId: new Map(drops.map((d) => [d.id, d])) });
  const changes = { renameTag: vi.fn(async () => true), deleteTag: vi.fn(async () => true) };
  function Host() {
    const [dialog, setDialog] = useState<TagDialog | null>(first);
    return <TagDialogs dialog={dialog} onDialog={setDialog} changes={changes} />;
  }
  renderChrome(
    <LibraryProvider value={library}>
      <Host />
    </LibraryProvider>,
  );
  return changes;
}

afterEach(cleanup);

describe('the tag dialogs', () => {
  it('a rename onto a tag that exists asks to merge first', async () => {
    const changes = renderDialogs({ kind: 'rename', tag: 'old' });
    const field = await screen.findByLabelText('Name');
    fireEvent.change(field, { target: { value: ' #Kept ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('#kept already exists')).toBeTruthy();
    screen.getByText('Drops tagged #old move to #kept.');
    expect(changes.renameTag).not.toHaveBeenCalled();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Merge' })));
    expect(changes.renameTag).toHaveBeenCalledWith('old', 'kept');
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('merging lists the other tags most used first and confirms the choice', async () => {
    const changes = renderDialogs({ kind: 'merge', tag: 'old' });
    await screen.findByText('Merge #old into');
    const tags = screen
      .getAllByRole('button')
      .filter((button) => button.textContent?.includes('drop'));
    expect(tags.map((button) => button.textContent)).toEqual(['kept2 drops', 'other1 drop']);
    fireEvent.change(screen.getByLabelText('Find a tag'), { target: { value: 'zzz' } });
    screen.getByText('No tags match');
    fireEvent.change(screen.getByLabelText('Find a tag'), { target: { value: 'oth' } });
    fireEvent.click(screen.getByRole('button', { name: /other/ }));
    await act(async () => fireEvent.click(await screen.findByRole('button', { name: 'Merge' })));
    expect(changes.renameTag).toHaveBeenCalledWith('old', 'other');
  });

  it('deleting says how many drops lose it', async () => {
    const changes = renderDialogs({ kind: 'delete', tag: 'kept' });
    expect(await screen.findByText('Delete #kept?')).toBeTruthy();
    screen.getByText('It comes off 2 drops. The drops stay.');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Delete' })));
    expect(changes.deleteTag).toHaveBeenCalledWith('kept');
  });
});
