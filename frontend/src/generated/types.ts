// Generated from the backend's record descriptions by `lootsmith --print-ts-types`; do not edit.
// The records the page exchanges with the backend, under their JSON keys.

/** Answer of GetStatus: what the work directory currently holds. */
export interface StatusInfo {
  baseDir: string;
  mappingCount: number;
  filterCount: number;
  outputCount: number;
  hasConfig: boolean;
  hasMapping: boolean;
  hasAnnotation: boolean;
}

/** The filter repository profile of one game. */
export interface GameProfile {
  /** owner/name on the code host. */
  repo: string;
  /** Release tag or branch; "latest" asks for the latest release. */
  tag: string;
  /** Levels to download; empty or null means all seven. */
  strictness: number[] | null;
}

/** A rule's look and chief conditions, with defaults filled in. */
export interface RuleStyle {
  /** [r, g, b, a], each 0-255. */
  textColor: number[];
  borderColor: number[];
  bgColor: number[];
  fontSize: number;
  /** Unquoted and translated where the mapping knows them; null without values. */
  baseTypes: string[] | null;
  /** Unquoted, as written. */
  rawBaseTypes: string[] | null;
  classes: string[] | null;
  rawClasses: string[] | null;
  hasStyle: boolean;
  alertSound: number;
  alertVolume: number;
  customSound: string;
  effectColor: string;
  effectTemp: boolean;
  /** -1 when the rule shows no minimap icon. */
  iconSize: number;
  iconColor: string;
  iconShape: string;
  itemLevel?: NumericCondition;
  dropLevel?: NumericCondition;
  sockets?: NumericCondition;
  linkedSockets?: NumericCondition;
  quality?: NumericCondition;
  rarity?: StringCondition;
  corrupted?: boolean;
  mirrored?: boolean;
  allConditions?: ConditionEntry[];
}

/** An operator and one integer, e.g. ItemLevel >= 60. */
export interface NumericCondition {
  operator: string;
  value: number;
}

/** An operator and a text, e.g. Rarity <= Rare. */
export interface StringCondition {
  operator: string;
  /** The values unquoted, joined by spaces. */
  value: string;
}

/** One condition of a rule other than its base types and classes. */
export interface ConditionEntry {
  key: string;
  operator: string;
  /** Unquoted. */
  values: string[];
}

/** Answer of GetTaskState: the running or last task and its log. */
export interface TaskState {
  running: boolean;
  name: string;
  progress: TaskProgress;
  last: TaskOutcome;
  /** The current (or last) run's log lines. */
  log: string[];
}

/** Progress of the running task. */
export interface TaskProgress {
  /** "步骤 2/3" in a full run, empty for a single step. */
  step: string;
  /** What is counted: "下载", "爬取" or "翻译". */
  label: string;
  done: number;
  /** 0 while the amount of work is unknown. */
  total: number;
}

/** How a task ended. */
export interface TaskOutcome {
  name: string;
  /** "success", "failed" or "cancelled"; empty before any task ended. */
  outcome: string;
  /** The first error of a failed task. */
  error: string;
}

/** Answer of EditorGetStats: the loaded filter and its rule counts (rules with Continue are not counted). */
export interface EditorStats {
  loaded: boolean;
  fileName: string;
  listedName: string;
  total: number;
  show: number;
  hide: number;
  disabled: number;
  dirty: boolean;
}

/** Answer of EditorUpdateRulePatch: the patched rule's preview colours. */
export interface PatchResult {
  id: string;
  previewBg: string;
  previewText: string;
  previewBorder: string;
}

/** One row of the flat category list: the rules of a category by state. */
export interface CategoryInfo {
  name: string;
  path: string;
  exact: boolean;
  show: number;
  hide: number;
  disabled: number;
  total: number;
}

/** One node of the category tree; its counts leave out its children's rules. */
export interface CategoryTreeNode extends CategoryInfo {
  children: CategoryTreeNode[] | null;
}

/** The summary row of one rule; `index` addresses it in every edit. */
export interface EditorRule {
  id: string;
  index: number;
  typePath: string;
  tier: string;
  state: string;
  tierNum: number | null;
  typeCn: string;
  tierCn: string;
  ilvl: number | null;
  startLine: number;
  endLine: number;
  displayTier: number | null;
  hideTier: number | null;
  /** CSS colour of the swatch; "" when the rule sets none. */
  previewBg: string;
  previewBorder: string;
  previewText: string;
}

/** A rule that differs from the file as last loaded or saved: its state, and every other changed line. */
export interface ChangeInfo {
  typeCn: string;
  tierCn: string;
  tierNum: number | null;
  /** Display name of the state: 显示, 隐藏 or 禁用. */
  oldState: string;
  newState: string;
  /** The other lines that changed, in the rule's line order. */
  details: ChangeDetail[];
}

/** One changed line of a rule: its keyword, its values before and after. */
export interface ChangeDetail {
  /** The keyword of the line (BaseType, SetFontSize, …). */
  what: string;
  /** Its values in the file as last loaded or saved; empty: no such line. */
  before: string;
  /** Its values now; empty: the line is gone. BaseType: the names that came and left. */
  after: string;
}

/** One tier box: the look of its first rule and the items of all its rules. */
export interface TierListTier {
  id: string;
  tierNum: number | null;
  tierCn: string;
  tier: string;
  state: string;
  /** Block of the lead rule, the group's first in block order. */
  ruleIndex: number;
  /** Every rule of the group, lead first. */
  ruleIndices: number[];
  /** Their IDs, in the same order. */
  ruleIds: string[];
  items: TierListItem[];
  itemCount: number;
  previewBg: string;
  previewBorder: string;
  previewText: string;
  style: RuleStyle;
  displayTier: number | null;
  hideTier: number | null;
}

/** One item chip of a tier box. */
export interface TierListItem {
  name: string;
  ruleIndex: number;
  /** The name as the filter writes it (English) when the mapping translated it; else empty. */
  en: string;
  /** ID of that rule, which edits of the chip send along with its index. */
  ruleId: string;
}

/** Where a rule made by "+ 新建规则" went. */
export interface NewRuleResult {
  /** Block index of the new rule. */
  index: number;
  /** Where it went, as the player reads it. */
  placement: string;
}

/** The rule to style after a click on an item chip. */
export interface EditItemResult {
  /** Block index of the rule to edit. */
  ruleIndex: number;
  /** True when this call split the item off into a new rule. */
  extracted: boolean;
  /** Style view of that rule. */
  style: RuleStyle;
}

/** Answer of EditorGetStrictness: the loaded filter's level and the seven levels. */
export interface StrictnessInfo {
  current: number;
  levels: StrictnessLevel[];
}

/** One strictness level and what applying it would change. */
export interface StrictnessLevel {
  level: number;
  name: string;
  changes: number;
  fromFile: boolean;
}

/** One preset of EditorGetPresetInfo, with the rules applying it would change. */
export interface PresetInfo {
  name: string;
  explanation: string;
  changes: number;
}

/** Answer of EditorCheckNames: the loaded filter's BaseType values checked against the scraped name database. */
export interface NameCheck {
  hasDatabase: boolean;
  complete: boolean;
  checked: string[];
  missing: string[];
  unknown: UnknownName[];
}

/** A BaseType value that matches no item of the game's data. */
export interface UnknownName {
  ruleIndex: number;
  ruleId: string;
  name: string;
}

/** The player's recorded edits of the loaded filter ("我的修改"). */
export interface MyEditsView {
  filter: string;
  /** False for a filter no translation wrote: its edits are not kept. */
  tracked: boolean;
  /** The last re-application's summary; empty once saved since. */
  report: string;
  /** The record could not be read; it is kept as it is. */
  error: string;
  edits: MyEditRow[];
}

/** One of the player's recorded edits of the loaded filter. */
export interface MyEditRow {
  /** Its place in the list, as EditorDropMyEdit takes it. */
  index: number;
  /** What kind of edit, as the player reads it (状态, 样式, …). */
  kind: string;
  /** The rule's type path and tier. */
  rule: string;
  /** What it changes. */
  detail: string;
  /** In the filter; false: waiting, see reason. */
  applied: boolean;
  /** Why it could not be applied to the current version. */
  reason: string;
}

/** The header of an item copied in the game. */
export interface ClipboardItemInfo {
  /** The base type as the game prints it, in the client's language. */
  baseType: string;
  itemClass: string;
  rarity: string;
  /** The item's own name; "" when the header has only one name line. */
  name: string;
  /** "en", "cn", "tw", or "" when the text holds no label of an item header: it is no item text. */
  lang: string;
}

/** One row of the mapping manager's category list. */
export interface MappingCategoryInfo {
  name: string;
  count: number;
  /** Exists only in the user's file. */
  isCustom: boolean;
}

/** Rows offset.. of a category's entries or of a search's hits, in English name order. */
export interface MappingPage {
  /** Rows of the whole list. */
  total: number;
  /** Row of the first item; the total when asked past the end. */
  offset: number;
  items: MappingItem[];
}

/** One entry of a name mapping set (English → Chinese). */
export interface MappingItem {
  en: string;
  /** Chinese in the set's script, simplified or traditional. */
  cn: string;
  category: string;
  /** From the user's own file. */
  isCustom: boolean;
}

/** The lowest chaos value of a tier. Letter tiers s, a, b, c, d, e count as 1 to 6. */
export interface TierThreshold {
  /** Tier number of the target rules. */
  tierNum: number;
  /** Lowest chaos value that belongs in this tier. */
  minChaos: number;
}

/** A league the price service has prices for; the current challenge league first. */
export interface PriceLeague {
  /** What price operations take as their league. */
  id: string;
  /** The league's name as shown to the player. */
  name: string;
}

/** One priced item of a category. */
export interface PriceItem {
  /** Base type (or name) by which filters match the item. */
  name: string;
  /** Icon address as the service gives it; may be empty. */
  icon: string;
  /** Value in Chaos Orbs. */
  chaosValue: number;
  /** Value in Divine Orbs; 0 for currency lists. */
  divineValue: number;
}

/** What a price sort would do. */
export interface PriceSortPreview {
  /** The moves in the order of the category's rules and their values; null when none. */
  moves: PriceSortMove[] | null;
  /** Priced values that stay where they are. */
  kept: number;
  /** Values the price list has no entry for. */
  notFound: number;
  /** Why kept items could not move, e.g. a target tier without an enabled rule; null when none. */
  notes: string[] | null;
}

/** One base type that a price sort moves to another tier's rule. */
export interface PriceSortMove {
  /** The value as stored in the source rule, without quotes. */
  itemName: string;
  /** The item's price in chaos. */
  chaosValue: number;
  /** Tier of the source rule; null when it has none. */
  fromTierNum: number | null;
  /** Tier of the chosen threshold. */
  toTierNum: number;
  /** Block index of the source rule. */
  fromRuleIdx: number;
  /** Block index of the target rule. */
  toRuleIdx: number;
}

/** The rule the game applies to a copied item, with its final look. */
export interface ItemMatchResult {
  matched: boolean;
  message: string;
  index: number;
  id: string;
  state: string;
  rule: EditorRule | null;
  shown: boolean;
  look: ItemLabelLook;
  continued: number[];
  /** Condition keywords assumed to hold. */
  unknown: string[];
  baseType: string;
  itemClass: string;
}

/** An item label's colours and font size as the game draws them. */
export interface ItemLabelLook {
  text: string;
  border: string;
  background: string;
  fontSize: number | null;
}

/** A clipboard lookup: the copied item's header and the rules that catch it. */
export interface OverlayResult {
  item: ClipboardItemInfo;
  /** Best match first; [] when no filter is loaded. */
  rules: EditorRule[];
  /** The rule the game applies; null when no filter is loaded. */
  applied: ItemMatchResult | null;
}

/** A rule's state, as EditorChangeState takes it and the rule rows give it. */
export type RuleState = 'show' | 'hide' | 'disabled';

/** The states in the order the page offers them. */
export const RULE_STATES: readonly RuleState[] = ['show', 'hide', 'disabled'];

/** The name the player reads for each state. */
export const RULE_STATE_LABELS: Readonly<Record<RuleState, string>> = { show: '显示', hide: '隐藏', disabled: '禁用' };
