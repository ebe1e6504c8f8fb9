#pragma once
// What EditorMatchItem answers: the rule the game applies to a copied item.

#include <optional>
#include <string>
#include <vector>

#include "common/page_record.h"
#include "editor/category_records.h"

namespace ls {

// The label as the game draws it after every matching rule, Continue rules
// included. Colours as the rule rows give them; "" when no rule set one.
struct ItemLabelLook {
  std::string Text;
  std::string Border;
  std::string Background;
  std::optional<int> FontSize;
};

struct ItemMatchResult {
  bool Matched = false;
  std::string Message;  // when nothing matches: what the game does instead
  int Index = -1;       // block index of the applied rule
  std::string ID;       // "" when the block is no editable rule
  std::string State;
  std::optional<EditorRule> Rule;  // the rule's row; null for a block the editor does not list
  bool Shown = true;
  ItemLabelLook Look;
  std::vector<int> Continued;        // Continue rules whose styles it carries
  std::vector<std::string> Unknown;  // conditions the copied text cannot answer, assumed to hold
  std::string BaseType;   // the item's English base type and class, as matched
  std::string ItemClass;
};

template <>
struct page::Record<ItemLabelLook> {
  static constexpr const char* name = "ItemLabelLook";
  static constexpr const char* doc = "An item label's colours and font size as the game draws them.";
  static void fields(auto& f) {
    f("text", &ItemLabelLook::Text);
    f("border", &ItemLabelLook::Border);
    f("background", &ItemLabelLook::Background);
    f("fontSize", &ItemLabelLook::FontSize);
  }
};

template <>
struct page::Record<ItemMatchResult> {
  static constexpr const char* name = "ItemMatchResult";
  static constexpr const char* doc = "The rule the game applies to a copied item, with its final look.";
  static void fields(auto& f) {
    f("matched", &ItemMatchResult::Matched);
    f("message", &ItemMatchResult::Message);
    f("index", &ItemMatchResult::Index);
    f("id", &ItemMatchResult::ID);
    f("state", &ItemMatchResult::State);
    f("rule", &ItemMatchResult::Rule);
    f("shown", &ItemMatchResult::Shown);
    f("look", &ItemMatchResult::Look);
    f("continued", &ItemMatchResult::Continued, page::alwaysList);
    f("unknown", &ItemMatchResult::Unknown, page::alwaysList, "Condition keywords assumed to hold.");
    f("baseType", &ItemMatchResult::BaseType);
    f("itemClass", &ItemMatchResult::ItemClass);
  }
};

}  // namespace ls
