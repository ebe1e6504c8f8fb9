// Icons are inline SVG drawn in the text colour: emoji need an emoji font,
// and where none is installed they show as empty boxes.
import { BookOpen, Download, FilePenLine, Folder, Gamepad2, Globe, Pencil, Settings, Square, Target, Upload, X, Zap } from 'lucide-preact';

const ICONS = {
  run: Zap,
  stop: Square,
  edit: Pencil,
  settings: Settings,
  close: X,
  folder: Folder,
  export: Gamepad2,
  mapping: BookOpen,
  import: Upload,
  overlay: Target,
  fetch: Globe,
  download: Download,
  translate: FilePenLine,
};

export type IconName = keyof typeof ICONS;

interface IconProps {
  name: IconName;
  /** Width and height in pixels. */
  size?: number;
  /**
   * The character that stood for the icon before it was drawn. It stays in
   * the element's text, visually hidden, so that the text of a control reads
   * as it always has wherever the page is read as text.
   */
  glyph?: string;
}

export function Icon({ name, size = 16, glyph }: IconProps) {
  const Svg = ICONS[name];
  return (
    <>
      <Svg class="icon" size={size} aria-hidden="true" />
      {glyph && (
        <span class="icon-glyph" aria-hidden="true">
          {glyph}
        </span>
      )}
    </>
  );
}
