#pragma once
// The item names of the rules prepared for searching: each BaseType and
// Class value unquoted and case-folded, with its folded translations in both
// scripts. A search visits every value of every rule (thousands per filter),
// and folding and two table look-ups per value cost more than the search
// itself; rule nodes never change (an edit makes a new node), so a node's
// names are prepared once and kept while the node is in the document.
//
// An index belongs to one editor state and its translation tables as loaded;
// code that replaces those tables in place makes a new index.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/block_list.h"
#include "translate/name_table.h"

namespace ls {

struct SearchName {
  std::string value;     // the value without its quotes, as written
  std::string folded;    // the same, folded
  std::string mapped;    // its translation in the chosen script, folded
  std::string altMapped; // in the other script, folded
  bool hasMapped = false;
  bool hasAltMapped = false;
};

struct SearchNames {
  std::vector<const SearchName*> baseTypes;
  std::vector<const SearchName*> classes;
  bool hasBaseType = false;  // the rule has a BaseType condition
  bool hasClass = false;
};

class SearchIndex {
 public:
  SearchIndex(const NameTable& mapping, const NameTable& altMapping) : mapping_(mapping), altMapping_(altMapping) {}

  // The names of a rule node, prepared on first use.
  const SearchNames& of(const std::shared_ptr<const RuleNode>& node);
  // Forgets nodes that `blocks` no longer holds, once they outnumber it.
  void prune(const BlockList& blocks);
  // The English names, folded, whose translation in the chosen script folds
  // to `folded`: a base type copied from a Chinese client. The reverse table
  // is made on first use.
  std::vector<std::string> englishNames(std::string_view folded);

 private:
  struct Entry {
    std::shared_ptr<const RuleNode> node;  // keeps the address from being reused
    SearchNames names;
  };
  // The prepared form of a value, shared by every rule that holds it: a
  // filter has a third as many distinct values as values.
  const SearchName* prepare(std::string_view value);

  const NameTable& mapping_;
  const NameTable& altMapping_;
  std::unordered_map<const RuleNode*, Entry> nodes_;
  std::deque<SearchName> names_;  // stable addresses; kept when nodes go
  std::unordered_map<std::string_view, const SearchName*> byValue_;  // keys view names_
  // Folded translation -> English name; both view the mapping or, for a
  // translation that folds, folded_.
  std::unordered_multimap<std::string_view, std::string_view> reverse_;
  std::deque<std::string> folded_;
  bool reverseMade_ = false;
};

}  // namespace ls
