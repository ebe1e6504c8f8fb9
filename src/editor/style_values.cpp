#include "editor/style_values.h"

#include <string_view>

#include "common/status.h"
#include "common/text.h"
#include "filter/game_rules.h"

namespace ls {
namespace {

// A line break in a word would end the filter line it is written into and
// turn the rest into a line of its own.
void requireOneLine(const std::string& w) {
  if (w.find_first_of("\r\n") != std::string::npos) throw UserError("文本中不能包含换行符");
}

}  // namespace

void requireColorComponents(int r, int g, int b, int a) {
  for (int v : {r, g, b, a}) {
    if (v < 0 || v > kColorComponentMax) throw UserError("颜色值范围: 0-255");
  }
}

void requireFontSize(int size) {
  if (size < kFontSizeMin || size > kFontSizeMax) throw UserError("字号范围: 18-45");
}

void requireAlertSound(int sound, int volume) {
  if (sound < kAlertSoundMin || sound > kAlertSoundMax) throw UserError("音效编号范围: 1-16");
  if (volume < 0 || volume > kAlertVolumeMax) throw UserError("音量范围: 0-300");
}

void requireSoundFile(const std::string& file) {
  if (const std::string problem = filterValueProblem(unquoted(file), isQuoted(file)); !problem.empty()) {
    throw UserError("音效文件名" + problem);
  }
}

void requireEffectColor(const std::string& color) {
  requireOneLine(color);
  if (!isColorWord(color)) throw UserError("无效的光柱颜色: " + color);
}

void requireMinimapIcon(int size, const std::string& color, const std::string& shape) {
  requireOneLine(color);
  requireOneLine(shape);
  // "MinimapIcon 0  Star" is a line the game refuses, with the whole filter.
  if (color.empty() || shape.empty()) throw UserError("小地图图标需要颜色和形状");
  if (size > kIconSizeMax) throw UserError("小地图图标大小范围: 0-2");
  if (!isColorWord(color)) throw UserError("无效的图标颜色: " + color);
  if (!isIconShape(shape)) throw UserError("无效的图标形状: " + shape);
}

}  // namespace ls
