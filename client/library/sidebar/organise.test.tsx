import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { renderChrome } from '../../core/chrome/testing/renderChrome';
import type { Category } from '../../core/model/library';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { LibraryProvider } from '../LibraryContext';
import { createLibrary } from '../store/createLibrary';
import type { OrganiseChanges } from './organise';
import { Sidebar } from './Sidebar';

const category = (slug: string, position: number): Category => ({
  slug,
  name: slug.toUpperCase(),
  description: '',
  position,
  autoArchive: false,
});

function renderSidebar(categories: Category[]) {
  const library = createLibrary();
  const drops = [makeDrop({ id: 'a', categories: ['one'], category: 'one' })];
  library.access.write({
    load: 'ready',
    drops,
    byId: new Map(drops.map((d) => [d.id, d])),
    categories,
  });
  const done = async () => true;
  const changes: OrganiseChanges = {
    createCategory: vi.fn(async () => 'made'),
    renameCategory: vi.fn(done),
    describeCategory: vi.fn(done),
    moveCategory: vi.fn(done),
    deleteCategory: vi.fn(done),
    createProject: vi.fn(async () => null),
    updateProject: vi.fn(done),
    moveProject: vi.fn(done),
    deleteProject: vi.fn(done),
  };
  renderChrome(
    <LibraryProvider value={library}>
      <Sidebar
        userId="u"
        workspaceId="w"
        width={240}
        takeFocus={false}
        onWidth={() => undefined}
        onHide={() => undefined}
        organise={changes}
      />
    </LibraryProvider>,
  );
  return { library, changes };
}

async function choose(row: string, item: string) {
  const trigger = screen.getByRole('button', { name: `Options for ${row}` });
  fireEvent.pointerDown(trigger, { button: 0, pointerType: 'mouse' });
  await act(async () => fireEvent.click(await screen.findByRole('menuitem', { name: item })));
}

beforeEach(() => localStorage.clear());
afterEach(cleanup);

// Menus and dialogs in jsdom are slow on a busy machine.
describe('organising categories from the sidebar', { timeout: 15_000 }, () => {
  it('renames through the prompt and moves by the menu', async () => {
    const { changes } = renderSidebar([category('one', 0), category('two', 1)]);
    await choose('ONE', 'Rename');
    const field = await screen.findByLabelText('Name');
    fireEvent.change(field, { target: { value: '  First ' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(changes.renameCategory).toHaveBeenCalledWith('one', 'First');

    await choose('ONE', 'Move down');
    expect(changes.moveCategory).toHaveBeenCalledWith('one', 1);
  });

  it('asks before deleting, saying what happens to the drops', async () => {
    const { changes } = renderSidebar([category('one', 0), category('two', 1)]);
    await choose('ONE', 'Delete');
    await screen.findByText('Delete the category ONE?');
    screen.getByText(
      '1 drop keeps its other categories. A drop with no other category becomes uncategorized.',
    );
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Delete' })));
    expect(changes.deleteCategory).toHaveBeenCalledWith('one');
  });

  it('keeps the last category: its Delete is disabled', async () => {
    renderSidebar([category('one', 0)]);
    const trigger = screen.getByRole('button', { name: 'Options for ONE' });
    fireEvent.pointerDown(trigger, { button: 0, pointerType: 'mouse' });
    const item = await screen.findByRole('menuitem', { name: 'Delete' });
    expect(item.getAttribute('aria-disabled')).toBe('true');
  });

  it('makes a category from the inline field and opens it; Escape makes nothing', async () => {
    const { library, changes } = renderSidebar([category('one', 0)]);
    fireEvent.click(screen.getByRole('button', { name: 'New category' }));
    const field = screen.getByLabelText('New category name');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByLabelText('New category name')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'New category' }));
    fireEvent.change(screen.getByLabelText('New category name'), { target: { value: 'Papers' } });
    await act(async () =>
      fireEvent.keyDown(screen.getByLabelText('New category name'), { key: 'Enter' }),
    );
    expect(changes.createCategory).toHaveBeenCalledWith('Papers');
    expect(library.store.getState().view).toBe('category:made');
  });
});
