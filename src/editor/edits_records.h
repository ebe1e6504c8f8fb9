#pragma once
// The "我的修改" view of the loaded filter, as the page reads it.

#include <string>
#include <vector>

#include "common/page_record.h"

namespace ls {

struct MyEditRow {
  int Index = 0;  // place in the list: what a drop names
  std::string Kind;
  std::string Rule;
  std::string Detail;
  bool Applied = true;
  std::string Reason;
};

struct MyEditsView {
  std::string Filter;    // the loaded filter's file; "" when none is loaded
  bool Tracked = false;  // it has a baseline, so its edits are kept
  std::string Report;    // the last re-application; "" once saved since
  std::string Error;     // the record could not be read; it is left as it is
  std::vector<MyEditRow> Edits;
};

template <>
struct page::Record<MyEditRow> {
  static constexpr const char* name = "MyEditRow";
  static constexpr const char* doc = "One of the player's recorded edits of the loaded filter.";
  static void fields(auto& f) {
    f("index", &MyEditRow::Index, "Its place in the list, as EditorDropMyEdit takes it.");
    f("kind", &MyEditRow::Kind, "What kind of edit, as the player reads it (状态, 样式, …).");
    f("rule", &MyEditRow::Rule, "The rule's type path and tier.");
    f("detail", &MyEditRow::Detail, "What it changes.");
    f("applied", &MyEditRow::Applied, "In the filter; false: waiting, see reason.");
    f("reason", &MyEditRow::Reason, "Why it could not be applied to the current version.");
  }
};

template <>
struct page::Record<MyEditsView> {
  static constexpr const char* name = "MyEditsView";
  static constexpr const char* doc = "The player's recorded edits of the loaded filter (\"我的修改\").";
  static void fields(auto& f) {
    f("filter", &MyEditsView::Filter);
    f("tracked", &MyEditsView::Tracked, "False for a filter no translation wrote: its edits are not kept.");
    f("report", &MyEditsView::Report, "The last re-application's summary; empty once saved since.");
    f("error", &MyEditsView::Error, "The record could not be read; it is kept as it is.");
    f("edits", &MyEditsView::Edits, page::alwaysList);
  }
};

}  // namespace ls
