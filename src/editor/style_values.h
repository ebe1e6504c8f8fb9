#pragma once
// What the game accepts in the style lines the editor writes. A value it
// refuses makes it reject the whole filter, so each edit checks its values
// before it records anything; each check throws UserError with the text the
// page shows.

#include <string>

namespace ls {

// Every component 0-255: "颜色值范围: 0-255".
void requireColorComponents(int r, int g, int b, int a);
// 18-45: "字号范围: 18-45".
void requireFontSize(int size);
// A built-in sound 1-16 ("音效编号范围: 1-16") at volume 0-300 ("音量范围: 0-300").
void requireAlertSound(int sound, int volume);
// The text after "CustomAlertSound", written as given: one line.
void requireSoundFile(const std::string& file);
// One of the game's colour words: "无效的光柱颜色: %s".
void requireEffectColor(const std::string& color);
// Size 0-2, a colour word and a shape word.
void requireMinimapIcon(int size, const std::string& color, const std::string& shape);

}  // namespace ls
