#pragma once
// The player's edits of one filter, as a list that survives a new version of
// the filter set: each edit names its rule by the rule's tags (type path and
// tier, and its place among rules with the same tags), never by position, so
// that it can be found again in a file the author has reordered.
//
// The list is what differs between the filter as translated (the baseline)
// and the filter as saved; see edits_diff.h and edits_apply.h.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_form.h"
#include "common/status.h"

namespace ls {

// A rule's identity: its tags, and the how-manieth rule with those tags it
// is (from 0, file order).
struct RuleRef {
  std::string Type;
  std::string Tier;
  int Nth = 0;

  bool operator==(const RuleRef&) const = default;
};

inline constexpr const char* kEditState = "state";          // From/To: "show", "hide", "disabled"
inline constexpr const char* kEditStyle = "style";          // Key: style group; From/To: its values or null
inline constexpr const char* kEditCondition = "condition";  // Key: keyword; From/To: its lines or null
inline constexpr const char* kEditAddBase = "add-base";     // Key: the quoted base type
inline constexpr const char* kEditRemoveBase = "remove-base";
inline constexpr const char* kEditCreated = "created";      // To: the rule's text; After/Before: its neighbours
inline constexpr const char* kEditDeleted = "deleted";      // From: the rule's text; After/Before as read
inline constexpr const char* kEditSource = "source";        // From/To: the rule's text

struct MyEdit {
  std::string Kind;
  RuleRef Rule;  // a created rule: its own tags
  std::string Key;
  Json From;  // null when absent
  Json To;
  std::optional<RuleRef> After;   // the rule it follows
  std::optional<RuleRef> Before;  // the rule it precedes
  // Applied (it is in the saved file) or not; with the reason why not.
  bool Applied = true;
  std::string Reason;

  // Same change, whatever its state.
  bool sameChange(const MyEdit& o) const;
};

// The record file of one filter.
struct EditsRecord {
  std::string Filter;  // the filter's file name
  // The last re-application, as the log said it; "" once the player saved.
  std::string Report;
  std::vector<MyEdit> Edits;
};

// What the player reads for an edit: its kind and what it changes.
std::string editKindLabel(const MyEdit& e);
std::string editDetail(const MyEdit& e);
std::string ruleRefLabel(const RuleRef& r);

std::string editsRecordJson(const EditsRecord& record);
// A missing file reads as an empty record. Fails with
// "我的修改记录无法读取: <path>: <why>" for a file that cannot be read or
// is not such a record; the file must then be left as it is.
Status readEditsRecord(const std::string& path, EditsRecord& out);
// Atomic: a reader sees the old record or the new one.
Status writeEditsRecord(const std::string& path, const EditsRecord& record);

}  // namespace ls
