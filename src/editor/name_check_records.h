#pragma once
// The record of the check of a filter's item names against the game's data.

#include <string>
#include <vector>

#include "common/page_record.h"
#include "editor/known_names.h"

namespace ls {

struct NameCheck {
  bool hasDatabase = false;  // a name database was scraped at all
  bool complete = false;     // it holds every category of the game: only then are names judged
  std::vector<std::string> checked;  // categories scraped
  std::vector<std::string> missing;  // categories not scraped
  std::vector<UnknownName> unknown;  // values no item of the game's data matches
};

template <>
struct page::Record<UnknownName> {
  static constexpr const char* name = "UnknownName";
  static constexpr const char* doc = "A BaseType value that matches no item of the game's data.";
  static void fields(auto& f) {
    f("ruleIndex", &UnknownName::ruleIndex);
    f("ruleId", &UnknownName::ruleId);
    f("name", &UnknownName::name);
  }
};

template <>
struct page::Record<NameCheck> {
  static constexpr const char* name = "NameCheck";
  static constexpr const char* doc =
      "Answer of EditorCheckNames: the loaded filter's BaseType values checked against the scraped name database.";
  static void fields(auto& f) {
    f("hasDatabase", &NameCheck::hasDatabase);
    f("complete", &NameCheck::complete);
    f("checked", &NameCheck::checked, page::alwaysList);
    f("missing", &NameCheck::missing, page::alwaysList);
    f("unknown", &NameCheck::unknown, page::alwaysList);
  }
};

}  // namespace ls
