// The single steps of the one-click run, started on their own: from the
// settings drawer, from a red status dot and from the empty mapping page.
import * as backend from '../../generated/backend';
import { startTask } from './task-runner';

export const fetchMapping = () =>
  startTask({
    start: () => backend.FetchMapping(false),
    firstLine: '--- 开始爬取映射 ---',
    errorPrefix: '爬取失败: ',
  });

export const downloadFilters = () =>
  startTask({
    start: () => backend.DownloadFilters(false, ''),
    firstLine: '--- 开始下载过滤器 ---',
    errorPrefix: '下载失败: ',
  });

export const translateFilters = () =>
  startTask({
    start: () => backend.TranslateFilters(false),
    firstLine: '--- 开始翻译过滤器 ---',
    errorPrefix: '翻译失败: ',
  });
