#include "editor/style_values.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/status.h"

namespace ls {
namespace {

constexpr std::array<std::string_view, 11> kColorWords = {"Red",  "Green",  "Blue", "Brown", "White", "Yellow",
                                                          "Cyan", "Grey", "Orange", "Pink", "Purple"};
constexpr std::array<std::string_view, 12> kIconShapes = {"Circle", "Diamond", "Hexagon", "Square",
                                                          "Star",   "Triangle", "Cross",  "Moon",
                                                          "Raindrop", "Kite", "Pentagon", "UpsideDownHouse"};

template <size_t N>
bool oneOf(const std::array<std::string_view, N>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// A line break in a word would end the filter line it is written into and
// turn the rest into a line of its own.
void requireOneLine(const std::string& w) {
  if (w.find_first_of("\r\n") != std::string::npos) throw UserError("文本中不能包含换行符");
}

}  // namespace

void requireColorComponents(int r, int g, int b, int a) {
  for (int v : {r, g, b, a}) {
    if (v < 0 || v > 255) throw UserError("颜色值范围: 0-255");
  }
}

void requireFontSize(int size) {
  if (size < 18 || size > 45) throw UserError("字号范围: 18-45");
}

void requireAlertSound(int sound, int volume) {
  if (sound < 1 || sound > 16) throw UserError("音效编号范围: 1-16");
  if (volume < 0 || volume > 300) throw UserError("音量范围: 0-300");
}

void requireSoundFile(const std::string& file) {
  requireOneLine(file);
}

void requireEffectColor(const std::string& color) {
  requireOneLine(color);
  if (!oneOf(kColorWords, color)) throw UserError("无效的光柱颜色: " + color);
}

void requireMinimapIcon(int size, const std::string& color, const std::string& shape) {
  requireOneLine(color);
  requireOneLine(shape);
  // "MinimapIcon 0  Star" is a line the game refuses, with the whole filter.
  if (color.empty() || shape.empty()) throw UserError("小地图图标需要颜色和形状");
  if (size > 2) throw UserError("小地图图标大小范围: 0-2");
  if (!oneOf(kColorWords, color)) throw UserError("无效的图标颜色: " + color);
  if (!oneOf(kIconShapes, shape)) throw UserError("无效的图标形状: " + shape);
}

}  // namespace ls
