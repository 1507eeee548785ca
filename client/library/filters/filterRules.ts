import type { FilterGroup, FilterRule } from '../derive/filters';

/** The rule a ready-made chip edits: the first finished rule on the field that is not inverted. */
export function chipRule(group: FilterGroup, field: string): FilterRule | undefined {
  return group.rules.find(
    (rule) =>
      rule.path === field && rule.operator !== '' && rule.operator !== 'is_not' && !rule.negated,
  );
}

let nextId = 0;
function newRuleId(): string {
  nextId += 1;
  return `rule-${Date.now().toString(36)}-${nextId}`;
}

/** The group with the field's values set (a rule is added when needed, removed when empty). */
export function withFieldValues(group: FilterGroup, field: string, values: string[]): FilterGroup {
  const existing = chipRule(group, field);
  if (!existing) {
    if (values.length === 0) return group;
    const rule: FilterRule = {
      id: newRuleId(),
      type: 'rule',
      path: field,
      operator: 'is',
      value: values,
    };
    return { ...group, rules: [...group.rules, rule] };
  }
  const rules =
    values.length === 0
      ? group.rules.filter((rule) => rule !== existing)
      : group.rules.map((rule) => (rule === existing ? { ...rule, value: values } : rule));
  return { ...group, rules };
}

/** Adds an empty rule for a field from the "Filter" menu; it takes part once it has values. */
export function withNewRule(group: FilterGroup, field: string): { group: FilterGroup; id: string } {
  const id = newRuleId();
  const rule: FilterRule = { id, type: 'rule', path: field, operator: 'is', value: [] };
  return { group: { ...group, rules: [...group.rules, rule] }, id };
}

export function withRule(group: FilterGroup, id: string, change: Partial<FilterRule>): FilterGroup {
  return {
    ...group,
    rules: group.rules.map((rule) => (rule.id === id ? { ...rule, ...change } : rule)),
  };
}

export function withoutRule(group: FilterGroup, id: string): FilterGroup {
  return { ...group, rules: group.rules.filter((rule) => rule.id !== id) };
}

export function toggled(values: readonly string[], value: string): string[] {
  return values.includes(value) ? values.filter((v) => v !== value) : [...values, value];
}
