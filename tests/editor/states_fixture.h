#pragma once
// The real filter files (current and older releases) loaded into the editor,
// and a reader of filter text written for the tests alone: it finds rule
// blocks and the lines the game takes from them without any of the
// program's parsing code, so it can judge what a saved file means.

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace ls::test {

struct RealFilterFile {
  std::string source;  // in the real data folder
  bool poe2;
  std::string name;    // as EditorLoadFilter takes it
  int level;           // 0-6 for the seven standard files, -1 otherwise
};

inline std::vector<RealFilterFile> realFilterFilesWithOlder() {
  namespace fs = std::filesystem;
  std::vector<std::string> paths = realFilterFiles();
  for (const char* game : {"poe1", "poe2"}) {
    for (const auto& e : fs::directory_iterator(pathFromUtf8(realdataDir()) / "older" / game)) {
      if (e.path().extension() == ".filter") paths.push_back(utf8FromPath(e.path()));
    }
  }
  std::vector<RealFilterFile> out;
  for (const auto& path : paths) {
    std::string stem = utf8FromPath(pathFromUtf8(path).stem());
    const size_t dash = stem.find(" - ");
    std::string name = dash == std::string::npos ? stem : stem.substr(dash + 3);
    const bool older = path.find("/older/") != std::string::npos;
    const int level = dash != std::string::npos && !older && !name.empty() ? name[0] - '0' : -1;
    out.push_back({path, path.find("/poe2/") != std::string::npos, name, level});
  }
  return out;
}

// The seven level files of one game, by level.
inline std::vector<RealFilterFile> levelFiles(bool poe2) {
  std::vector<RealFilterFile> out(7);
  for (const auto& f : realFilterFilesWithOlder()) {
    if (f.poe2 == poe2 && f.level >= 0) out[static_cast<size_t>(f.level)] = f;
  }
  return out;
}

struct RealFilterTest : EditorTest {
  // Copies the file into the output folder of its game and loads it; returns
  // the path that a save writes.
  std::string load(const RealFilterFile& f) {
    namespace fs = std::filesystem;
    app.editor().run(&EditorSession::EditorDiscardChanges);  // a version switch refuses unsaved edits
    if (app.GetGameVersion() != (f.poe2 ? "POE2" : "POE1")) app.SetGameVersion(f.poe2 ? "POE2" : "POE1");
    const std::string target = work.path() + (f.poe2 ? "/output/poe2/" : "/output/poe1/") +
                               utf8FromPath(pathFromUtf8(f.source).filename());
    copyFile(f.source, target);
    app.editor().EditorLoadFilter(f.name);
    return target;
  }
  // Block indices of every rule, by state as loaded.
  std::vector<int> rulesIn(const std::string& st) {
    std::vector<int> out;
    state().Blocks.forEach([&](size_t i, const FilterBlock& b) {
      if (b.isRule() && (st.empty() || b.RuleData->State == st)) out.push_back(static_cast<int>(i));
    });
    return out;
  }
};

// ---- The test-side reader ----

struct ReadRule {
  std::string state;    // "show", "hide", "disabled"
  std::string comment;  // the header after "Show # " / "#Hide # "
  std::vector<std::string> body;  // body lines, "\r" removed
};

inline std::string withoutCr(std::string s) {
  while (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

// Every rule block of a filter text, in order.
inline std::vector<ReadRule> readRules(const std::string& text) {
  static const std::regex header(R"(^(#?)(Show|Hide)\s+#\s+(.*)$)");
  std::vector<std::string> lines;
  size_t pos = 0;
  while (true) {
    size_t nl = text.find('\n', pos);
    lines.push_back(withoutCr(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos)));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  std::vector<ReadRule> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(lines[i], m, header)) continue;
    ReadRule r{m[1].length() ? "disabled" : (m[2] == "Show" ? "show" : "hide"), m[3], {}};
    const bool disabled = m[1].length() > 0;
    size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      if (l.empty() || std::regex_match(l, header)) break;
      if (disabled && (l == "#" || l[0] != '#' || l.starts_with("#===") || l.starts_with("#---") ||
                       l.starts_with("# >>>"))) {
        break;
      }
      r.body.push_back(l);
    }
    out.push_back(std::move(r));
    i = j - 1;
  }
  return out;
}

// A line as the game takes it: the comment after a "#" outside quotes cut,
// tokens one space apart, an operator glued to its number (">=2") apart from
// it (">= 2"), as the game reads both.
inline std::string normalised(const std::string& line) {
  std::vector<std::string> tokens;
  std::string cur;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == '#' && !quoted) break;
    if ((c == ' ' || c == '\t') && !quoted) {
      if (!cur.empty()) tokens.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.empty()) tokens.push_back(cur);
  std::string out;
  for (const auto& t : tokens) {
    size_t op = 0;
    while (op < t.size() && op < 2 && (t[op] == '=' || t[op] == '<' || t[op] == '>' || t[op] == '!')) ++op;
    for (const std::string& part : {t.substr(0, op), t.substr(op)}) {
      if (part.empty()) continue;
      if (!out.empty()) out += ' ';
      out += part;
    }
  }
  return out;
}

inline bool isStyleKeyword(const std::string& line) {
  static const char* const kStyles[] = {"SetTextColor", "SetBorderColor", "SetBackgroundColor", "SetFontSize",
                                        "PlayAlertSound", "PlayAlertSoundPositional", "PlayEffect", "MinimapIcon"};
  const std::string keyword = line.substr(0, line.find(' '));
  return std::find(std::begin(kStyles), std::end(kStyles), keyword) != std::end(kStyles);
}

// What the rule matches and carries besides its look: its condition lines
// and other non-style lines (CustomAlertSound, DisableDropSound, Continue,
// …), sorted. For a commented-out rule, the lines it would have when enabled
// (a line is a filter line when, its "#" removed, it begins with a keyword).
inline std::vector<std::string> meaning(const ReadRule& r) {
  std::vector<std::string> out;
  for (const auto& raw : r.body) {
    std::string l = raw;
    if (r.state == "disabled") {
      size_t k = l.find_first_not_of('#');
      l = k == std::string::npos ? "" : l.substr(k);
      size_t w = l.find_first_not_of(" \t");
      if (w == std::string::npos || !(l[w] >= 'A' && l[w] <= 'Z')) continue;
    } else if (l.find_first_not_of(" \t") == std::string::npos || l[l.find_first_not_of(" \t")] == '#') {
      continue;
    }
    std::string n = normalised(l);
    if (!n.empty() && !isStyleKeyword(n)) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Whether the game reads nothing from a block: every body line commented.
inline bool fullyCommented(const ReadRule& r) {
  return std::all_of(r.body.begin(), r.body.end(), [](const std::string& l) { return l.starts_with('#'); });
}

}  // namespace ls::test
