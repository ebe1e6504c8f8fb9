// The whole window: the pages, of which the router shows one, and what lies
// over them.
import { SettingsDrawer } from './pages/main/settings-drawer';
import { MainPage } from './pages/main/main-page';
import { Overlay } from './overlay/overlay';
import { EditorPage } from './pages/editor/editor-page';
import { MappingPage } from './pages/mapping/mapping-page';
import { Dialog } from './ui/dialog';
import { Toasts } from './ui/toast';

export function App() {
  return (
    <>
      <MainPage />
      <EditorPage />
      <MappingPage />
      <SettingsDrawer />
      <Overlay />
      <Toasts />
      <Dialog />
    </>
  );
}
