// Generated from the backend's binding table by `lootsmith --print-ts-bridge`; do not edit.
import { call } from '../bridge';
import type * as T from '../types';

export const GetBaseDir = (): Promise<string> => call('GetBaseDir', []);
export const SelectWorkDir = (): Promise<string> => call('SelectWorkDir', []);
export const OpenOutputDir = (): Promise<null> => call('OpenOutputDir', []);
export const SetAlwaysOnTop = (on: boolean): Promise<null> => call('SetAlwaysOnTop', [on]);
export const WindowMinimise = (): Promise<null> => call('WindowMinimise', []);
export const GetStatus = (): Promise<T.StatusInfo> => call('GetStatus', []);
export const GetActiveProfile = (): Promise<T.GameProfile> => call('GetActiveProfile', []);
export const UpdateActiveProfile = (profile: T.GameProfile): Promise<null> => call('UpdateActiveProfile', [profile]);
export const GetGameVersion = (): Promise<string> => call('GetGameVersion', []);
export const SetGameVersion = (version: string): Promise<null> => call('SetGameVersion', [version]);
export const GetLanguage = (): Promise<string> => call('GetLanguage', []);
export const SetLanguage = (language: string): Promise<null> => call('SetLanguage', [language]);
export const SetGameDir = (): Promise<string> => call('SetGameDir', []);
export const RunAll = (): Promise<null> => call('RunAll', []);
export const IsRunning = (): Promise<boolean> => call('IsRunning', []);
export const CancelRunning = (): Promise<null> => call('CancelRunning', []);
export const DownloadFilters = (force: boolean, tag: string): Promise<null> => call('DownloadFilters', [force, tag]);
export const FetchMapping = (force: boolean): Promise<null> => call('FetchMapping', [force]);
export const TranslateFilters = (dryRun: boolean): Promise<null> => call('TranslateFilters', [dryRun]);
export const ImportLocalFilters = (): Promise<string[] | null> => call('ImportLocalFilters', []);
export const ExportToGame = (): Promise<string> => call('ExportToGame', []);
export const GetOverlayEnabled = (): Promise<boolean> => call('GetOverlayEnabled', []);
export const SetOverlayEnabled = (on: boolean): Promise<null> => call('SetOverlayEnabled', [on]);
