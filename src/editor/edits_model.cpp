/*
 * Turns edits into the text the player reads and into the JSON of a record file, and reads that
 * file back. Writing builds the whole document in memory and hands it to an atomic file write.
 * Reading is all or nothing: the helpers throw on a missing or mistyped member, and
 * readEditsRecord turns this into a failure with an empty record, so a caller never works with
 * half a list.
 */
#include "editor/edits_model.h"

#include <nlohmann/json.hpp>

#include "common/files.h"

namespace ls {
namespace {

Json refJson(const RuleRef& r) { return Json{{"type", r.Type}, {"tier", r.Tier}, {"nth", r.Nth}}; }

// Null means no reference, which After and Before allow. Anything else must hold all three members
// with Nth from 0 up, or this throws.
std::optional<RuleRef> refFrom(const Json& j) {
  if (j.is_null()) return std::nullopt;
  RuleRef r;
  r.Type = j.at("type").get<std::string>();
  r.Tier = j.at("tier").get<std::string>();
  r.Nth = j.at("nth").get<int>();
  if (r.Nth < 0) throw std::runtime_error("nth < 0");
  return r;
}

// A value as one line of text: colours as "255 0 0 255", lines as written.
std::string valueText(const Json& v) {
  // Null, text, integers and flags return at once; lists and objects are put together below from
  // their parts. A value of no handled type, such as a fraction, ends as "无".
  if (v.is_null()) return "无";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_boolean()) return v.get<bool>() ? "是" : "否";
  std::string out;
  auto add = [&](const std::string& part) {
    if (part.empty()) return;
    // Condition lines are a list of objects and are parted by "; ", everything else by a space: a
    // line ">=" with "60" and a line "<=" with "75" give ">= 60; <= 75".
    if (!out.empty()) out += v.is_array() && !v.empty() && v[0].is_object() ? "; " : " ";
    out += part;
  };
  if (v.is_array()) {
    for (const Json& x : v) add(valueText(x));
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const Json& x = it.value();
      // Unset members leave no trace: a colour "Red" with temp false reads "Red", and with temp
      // true "Red temp".
      if (x.is_null() || (x.is_boolean() && !x.get<bool>()) || (x.is_string() && x.get<std::string>().empty())) continue;
      add(x.is_boolean() ? it.key() : valueText(x));  // a flag by its name: "temp", "positional"
    }
  }
  return out.empty() ? "无" : out;
}

// The first line of a rule's text (its header).
std::string headLine(const Json& text) {
  if (!text.is_string()) return "";
  const std::string s = text.get<std::string>();
  // For text of one line find gives npos, and substr then takes all of it.
  return s.substr(0, s.find('\n'));
}

}  // namespace

// After, Before, Applied and Reason are left out, so an edit that was waiting still equals the
// same edit found in the saved file.
bool MyEdit::sameChange(const MyEdit& o) const {
  return Kind == o.Kind && Rule == o.Rule && Key == o.Key && From == o.From && To == o.To;
}

std::string ruleRefLabel(const RuleRef& r) {
  std::string s = r.Type + " / " + r.Tier;
  // Nth counts from 0 but is shown from 1: Nth 1 reads "(#2)", and the first rule gets no number.
  if (r.Nth > 0) s += " (#" + std::to_string(r.Nth + 1) + ")";
  return s;
}

std::string editKindLabel(const MyEdit& e) {
  if (e.Kind == kEditState) return "状态";
  if (e.Kind == kEditStyle) return "样式";
  if (e.Kind == kEditCondition) return "条件";
  if (e.Kind == kEditAddBase) return "加入物品";
  if (e.Kind == kEditRemoveBase) return "移出物品";
  if (e.Kind == kEditCreated) return "新建规则";
  if (e.Kind == kEditDeleted) return "删除规则";
  if (e.Kind == kEditSource) return "修改源码";
  return e.Kind;
}

std::string editDetail(const MyEdit& e) {
  if (e.Kind == kEditAddBase || e.Kind == kEditRemoveBase) return e.Key;
  if (e.Kind == kEditCreated) return headLine(e.To);
  if (e.Kind == kEditDeleted) return headLine(e.From);
  if (e.Kind == kEditSource) return "整条规则的文本";
  // State edits carry no key and read "show → hide"; a font size edit reads "SetFontSize: 40 →
  // 45".
  std::string prefix = e.Key.empty() ? "" : e.Key + ": ";
  return prefix + valueText(e.From) + " → " + valueText(e.To);
}

std::string editsRecordJson(const EditsRecord& record) {
  Json edits = Json::array();
  for (const MyEdit& e : record.Edits) {
    Json j;
    // The first two members are for a person reading the file; reading ignores them.
    j["what"] = editKindLabel(e) + ": " + editDetail(e);
    j["kind"] = e.Kind;
    j["rule"] = refJson(e.Rule);
    // Key, neighbours and reason are written only when set, and reading gives them empty defaults.
    // From and To are written even when null, since null there says that the value was absent.
    if (!e.Key.empty()) j["key"] = e.Key;
    j["from"] = e.From;
    j["to"] = e.To;
    if (e.After) j["after"] = refJson(*e.After);
    if (e.Before) j["before"] = refJson(*e.Before);
    j["applied"] = e.Applied;
    if (!e.Reason.empty()) j["reason"] = e.Reason;
    edits.push_back(std::move(j));
  }
  Json root;
  root["filter"] = record.Filter;
  root["report"] = record.Report;
  root["edits"] = std::move(edits);
  return toFileJson(root);
}

Status readEditsRecord(const std::string& path, EditsRecord& out) {
  // Cleared before the file is looked for, so a missing file gives an empty record whatever the
  // caller passed in.
  out = EditsRecord{};
  if (!pathExists(path)) return Status::success();
  const std::string prefix = "我的修改记录无法读取: " + path + ": ";
  std::string text;
  if (Status s = readWholeFile(path, text, FileKind::Config); !s.ok()) return Status::failure(prefix + s.error);
  std::string error;
  std::optional<Json> root = parseJsonRecord(text, &error);
  if (!root) return Status::failure(prefix + error);
  try {
    out.Filter = root->value("filter", std::string());
    out.Report = root->value("report", std::string());
    // A file without "edits" throws here and counts as no record, while a missing filter name or
    // report reads as "".
    for (const Json& j : root->at("edits")) {
      MyEdit e;
      e.Kind = j.at("kind").get<std::string>();
      static const char* const kinds[] = {kEditState,   kEditStyle,   kEditCondition, kEditAddBase,
                                          kEditRemoveBase, kEditCreated, kEditDeleted,  kEditSource};
      bool known = false;
      for (const char* k : kinds) known = known || e.Kind == k;
      // One unknown kind fails the whole record. Skipping just that edit would lose it at the next
      // write.
      if (!known) throw std::runtime_error("未知的修改类型 \"" + e.Kind + "\"");
      // refFrom lets null through for the neighbours, but an edit without its rule could not be
      // placed.
      std::optional<RuleRef> rule = refFrom(j.at("rule"));
      if (!rule) throw std::runtime_error("缺少 rule");
      e.Rule = std::move(*rule);
      e.Key = j.value("key", std::string());
      e.From = j.value("from", Json());
      e.To = j.value("to", Json());
      e.After = refFrom(j.value("after", Json()));
      e.Before = refFrom(j.value("before", Json()));
      e.Applied = j.value("applied", true);
      e.Reason = j.value("reason", std::string());
      out.Edits.push_back(std::move(e));
    }
  } catch (const std::exception& e) {
    // Edits read before the failing one are dropped too.
    out = EditsRecord{};
    return Status::failure(prefix + "不是我的修改记录 (" + e.what() + ")");
  }
  return Status::success();
}

Status writeEditsRecord(const std::string& path, const EditsRecord& record) {
  // The folder is everything before the last '/', so the path has to contain one.
  if (Status s = makeDirs(path.substr(0, path.rfind('/'))); !s.ok()) return s;
  return writeFileAtomic(path, editsRecordJson(record));
}

}  // namespace ls
