// Records exchanged with the backend, under the JSON keys it uses.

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
  repo: string;
  tag: string;
  strictness: number[] | null;
}

/** One entry of a name mapping set (English → Chinese). */
export interface MappingItem {
  en: string;
  cn: string;
  category: string;
  isCustom: boolean;
}

/** One row of the mapping manager's category list. */
export interface MappingCategoryInfo {
  name: string;
  count: number;
  isCustom: boolean;
}

/** Names of the events the backend pushes to the page. */
export type BackendEventName = 'log' | 'done' | 'overlay-item';
