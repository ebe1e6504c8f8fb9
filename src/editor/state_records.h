#pragma once
// The records of the toolbar's strictness control and presets menu.

#include <string>
#include <vector>

#include "common/page_record.h"

namespace ls {

struct StrictnessLevel {
  int level = 0;
  std::string name;  // as the set names its file: "3-STRICT"
  int changes = 0;   // rules that applying it would change
  bool fromFile = false;  // the set's own file of the level gives the states
};

struct StrictnessInfo {
  int current = 0;  // the level the loaded filter fits best
  std::vector<StrictnessLevel> levels;
};

struct PresetInfo {
  std::string name;
  std::string explanation;
  int changes = 0;  // rules that applying it would change
};

template <>
struct page::Record<StrictnessLevel> {
  static constexpr const char* name = "StrictnessLevel";
  static constexpr const char* doc = "One strictness level and what applying it would change.";
  static void fields(auto& f) {
    f("level", &StrictnessLevel::level);
    f("name", &StrictnessLevel::name);
    f("changes", &StrictnessLevel::changes);
    f("fromFile", &StrictnessLevel::fromFile);
  }
};

template <>
struct page::Record<StrictnessInfo> {
  static constexpr const char* name = "StrictnessInfo";
  static constexpr const char* doc = "Answer of EditorGetStrictness: the loaded filter's level and the seven levels.";
  static void fields(auto& f) {
    f("current", &StrictnessInfo::current);
    f("levels", &StrictnessInfo::levels, page::alwaysList);
  }
};

template <>
struct page::Record<PresetInfo> {
  static constexpr const char* name = "PresetInfo";
  static constexpr const char* doc = "One preset of EditorGetPresetInfo, with the rules applying it would change.";
  static void fields(auto& f) {
    f("name", &PresetInfo::name);
    f("explanation", &PresetInfo::explanation);
    f("changes", &PresetInfo::changes);
  }
};

}  // namespace ls
