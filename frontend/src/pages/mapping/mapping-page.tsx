// The mapping manager page. The manager is not part of the page yet: opening
// shows its empty shell with the way back.
import { navigate, type PageHooks } from '../../router';
import { Page, SubpageHeader } from '../../ui/page';

export const mappingPage: PageHooks = {};

export function openMappingPage(): Promise<boolean> {
  return navigate('mapping');
}

export function MappingPage() {
  return (
    <Page name="mapping">
      <SubpageHeader backId="mapping-back" title="映射编辑器" />
      <div class="page-placeholder">尚未实现</div>
    </Page>
  );
}
