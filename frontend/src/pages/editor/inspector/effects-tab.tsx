// The "特效/图标" tab.
import { BeamPicker } from './beam-picker';
import { IconPicker } from './icon-picker';
import { CustomSound, SoundPicker } from './sound-picker';

export function EffectsTab() {
  return (
    <div id="insp-tab-effects" class="insp-tab-body">
      <SoundPicker />
      <CustomSound />
      <BeamPicker />
      <IconPicker />
    </div>
  );
}
