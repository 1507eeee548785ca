import type { Translate } from '../../core/model/labels';
import type { FilterField } from '../derive/filters';
import { platformName } from '../labels/viewLabel';
import type { FilterOption } from './filterOptions';

/** How a filter value reads in menus and chips. */
export function optionLabel(field: FilterField, option: FilterOption, t: Translate): string {
  switch (field) {
    case 'platform':
      return platformName(option.value, t);
    case 'type':
      return t(`library.types.${option.value}`, { ns: 'tessel' });
    case 'saved':
      return t(`library.filters.saved.${option.value}`, { ns: 'tessel' });
    case 'tag':
      return `#${option.value}`;
    case 'ext':
      return `.${option.value}`;
    case 'favorite':
      return t('library.filters.fields.favorite', { ns: 'tessel' });
    default:
      return option.name ?? option.value;
  }
}
