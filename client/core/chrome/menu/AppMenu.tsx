import { ChevronRight, Menu as MenuIcon } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { Fragment, useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { platform } from '../../platform/platform';
import { shortcutLabel } from '../../platform/shortcuts';
import { MENU_ATTRIBUTE, editingFocus } from './editingFocus';
import { MENUS, MENU_COMMANDS, type MenuCommandId, type MenuId } from './menuCommands';
import { useMenuCommands } from './MenuCommandsProvider';
import { useF10 } from './useF10';

const menuMark = { [MENU_ATTRIBUTE]: '' };

function commandsOf(menu: MenuId) {
  const commands = MENU_COMMANDS.filter((command) => command.menu === menu);
  return [1, 2].map((group) => commands.filter((command) => command.group === group));
}

/** The "Menu" button and its drop-down of File, Edit, View and Help; F10 opens it too. */
export function AppMenu() {
  const { t } = useTranslation('desktop');
  const commands = useMenuCommands();
  const [open, setOpen] = useState(false);
  // The field editing commands act on, where the focus was, and the command chosen, kept until
  // the menu has closed.
  const [field, setField] = useState<HTMLElement | null>(null);
  const focusBefore = useRef<HTMLElement | null>(null);
  const chosen = useRef<MenuCommandId | null>(null);

  const changeOpen = useCallback((next: boolean) => {
    if (next) {
      setField(editingFocus());
      const active = document.activeElement;
      focusBefore.current =
        active instanceof HTMLElement && active !== document.body ? active : null;
    }
    setOpen(next);
  }, []);
  useF10(useCallback(() => changeOpen(!open), [changeOpen, open]));

  const onCloseAutoFocus = (event: Event) => {
    const id = chosen.current;
    const target = field;
    const back = target ?? focusBefore.current;
    chosen.current = null;
    focusBefore.current = null;
    setField(null);
    // The focus goes back where it was (editing, to the field it came from), so a menu opened
    // with F10 leaves the person where they were rather than on the menu button.
    if (back?.isConnected) {
      event.preventDefault();
      back.focus();
    }
    if (id) commands.run(id, target);
  };

  const hasField = open && field !== null;
  return (
    <DropdownMenu.Root open={open} onOpenChange={changeOpen} modal={false}>
      <DropdownMenu.Trigger asChild>
        <button
          type="button"
          className="title-bar__button"
          aria-label={t('titleBar.menu')}
          title={`${t('titleBar.menu')} (F10)`}
          {...menuMark}
        >
          <MenuIcon aria-hidden="true" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          className="app-menu"
          align="start"
          sideOffset={4}
          loop
          onCloseAutoFocus={onCloseAutoFocus}
          {...menuMark}
        >
          {MENUS.map((menu) => (
            <DropdownMenu.Sub key={menu}>
              <DropdownMenu.SubTrigger className="app-menu__item" {...menuMark}>
                <span className="app-menu__label">{t(`menu.${menu}`)}</span>
                <ChevronRight className="app-menu__chevron" aria-hidden="true" />
              </DropdownMenu.SubTrigger>
              <DropdownMenu.Portal>
                <DropdownMenu.SubContent
                  className="app-menu"
                  sideOffset={2}
                  alignOffset={-5}
                  {...menuMark}
                >
                  {commandsOf(menu).map((group, index) => (
                    <Fragment key={index}>
                      {index > 0 && group.length > 0 && (
                        <DropdownMenu.Separator className="app-menu__separator" />
                      )}
                      {group.map((command) => (
                        <DropdownMenu.Item
                          key={command.id}
                          className="app-menu__item"
                          disabled={!commands.enabled(command.id, hasField)}
                          onSelect={() => {
                            chosen.current = command.id;
                          }}
                          {...menuMark}
                        >
                          <span className="app-menu__label">
                            {t(`menu.commands.${command.id}`)}
                          </span>
                          {command.shortcut && (
                            <span className="app-menu__shortcut">
                              {shortcutLabel(command.shortcut, platform)}
                            </span>
                          )}
                        </DropdownMenu.Item>
                      ))}
                    </Fragment>
                  ))}
                </DropdownMenu.SubContent>
              </DropdownMenu.Portal>
            </DropdownMenu.Sub>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
