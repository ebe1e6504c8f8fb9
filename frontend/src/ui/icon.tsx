// Icons are inline SVG drawn in the text colour: emoji need an emoji font,
// and where none is installed they show as empty boxes.
import { BookOpen, ClipboardPaste, Download, Droplet, File, FilePenLine, Folder, Gamepad2, Globe, Keyboard, Pencil, Pin, Search, Settings, Square, Target, Upload, X, Zap } from 'lucide-preact';

const ICONS = {
  run: Zap,
  stop: Square,
  edit: Pencil,
  settings: Settings,
  close: X,
  folder: Folder,
  file: File,
  drop: Droplet,
  keyboard: Keyboard,
  export: Gamepad2,
  mapping: BookOpen,
  import: Upload,
  overlay: Target,
  fetch: Globe,
  download: Download,
  translate: FilePenLine,
  paste: ClipboardPaste,
  pin: Pin,
  search: Search,
};

export type IconName = keyof typeof ICONS;

interface IconProps {
  name: IconName;
  /** Width and height in pixels. */
  size?: number;
}

/** The svg carries its name in `data-icon`, so which icon a control shows can be read off the page. */
export function Icon({ name, size = 16 }: IconProps) {
  const Svg = ICONS[name];
  return <Svg class="icon" size={size} aria-hidden="true" data-icon={name} />;
}
