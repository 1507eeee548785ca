/** The search box at the top of a filter pop-over or menu, which narrows its options. */
export function PopoverSearch(props: {
  label: string;
  value: string;
  onChange(value: string): void;
}) {
  return (
    <input
      className="filter-popover__search"
      type="search"
      placeholder={props.label}
      aria-label={props.label}
      value={props.value}
      onChange={(event) => props.onChange(event.target.value)}
    />
  );
}
