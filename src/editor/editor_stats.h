#pragma once
// The counts of the editor page's header.

#include <string>

#include "common/page_record.h"

namespace ls {

struct astEditorState;

struct EditorStats {
  bool loaded = false;
  std::string fileName;  // base name of the loaded file
  std::string listedName;  // its name in EditorAvailableFilters; "" for a file from elsewhere
  int total = 0;         // rules without Continue
  int show = 0;
  int hide = 0;
  int disabled = 0;
  bool dirty = false;
};

// All zero and false for no state. Rules with Continue are not counted; a
// rule in another state than show, hide or disabled counts only in `total`.
EditorStats astComputeStats(const astEditorState* state);

template <>
struct page::Record<EditorStats> {
  static constexpr const char* name = "EditorStats";
  static constexpr const char* doc =
      "Answer of EditorGetStats: the loaded filter and its rule counts (rules with Continue are not counted).";
  static void fields(auto& f) {
    f("loaded", &EditorStats::loaded);
    f("fileName", &EditorStats::fileName);
    f("listedName", &EditorStats::listedName);
    f("total", &EditorStats::total);
    f("show", &EditorStats::show);
    f("hide", &EditorStats::hide);
    f("disabled", &EditorStats::disabled);
    f("dirty", &EditorStats::dirty);
  }
};

}  // namespace ls
