// Generated from the backend's event table by `lootsmith --print-ts-events`; do not edit.
import { subscribe } from '../bridge';
import type * as T from './types';

/** What each event the backend pushes carries, by the event's name. */
export interface Events {
  /** One line of the log panel. */
  'log': string;
  /** How far the running task has come. */
  'task-progress': T.TaskProgress;
  /** How a task ended; raised just before "done". */
  'task-outcome': T.TaskOutcome;
  /** A task ended: its name. */
  'done': string;
  /** A clipboard lookup: the copied item and the rules that catch it. */
  'overlay-item': T.OverlayResult;
}

/** Runs `handler` for every event named `name`, with the argument that event carries. */
export function onEvent<K extends keyof Events>(name: K, handler: (data: Events[K]) => void): void {
  subscribe(name, (data) => handler(data as Events[K]));
}
