/*
 * Decodes a JSON patch of colours and font size and applies it to one rule as a single undo step.
 * Decoding yields optionals, where an unset one means "leave as is". astPatchRule finds the rule,
 * decodes, checks every value and only then records and edits, so a refused patch leaves the state
 * untouched.
 */
#include "editor/rule_patch.h"

#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/status.h"
#include "common/text.h"
#include "editor/state.h"
#include "editor/style_values.h"
#include "editor/style_view.h"

namespace ls {
namespace {

UserError patchError(const std::string& reason) { return UserError("补丁解析失败: " + reason); }

// An integer that fits an int: no fraction, exponent or text.
int readInt(const Json& v, const std::string& where) {
  // The JSON type decides, not the value: 30 passes, while 30.0 is a float and is refused like
  // text. An integer too large for int gets its own message.
  if (v.is_number_integer()) {
    if (const std::optional<int> n = jsonInt(v)) return *n;
    throw patchError(where + ": number " + v.dump() + " out of range");
  }
  throw patchError(where + ": expected an integer, got " + (v.is_number() ? "number " + v.dump() : v.type_name()));
}

Color readColor(const Json& v, const std::string& key) {
  if (!v.is_array()) throw patchError(key + ": expected a list of integers, got " + v.type_name());
  Color c{0, 0, 0, 0};
  // Stops at whichever is shorter, list or colour: [255, null, 10] gives {255, 0, 10, 0}, and a
  // fifth element is not even checked for its type.
  for (size_t i = 0; i < v.size() && i < c.size(); ++i) {
    if (!v[i].is_null()) c[i] = readInt(v[i], key);  // a null element leaves its 0
  }
  return c;
}

}  // namespace

RulePatch decodeRulePatch(const std::string& text) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double (1e400)
    std::string what = e.what();
    // The tag is cut only when the text starts with it and its end is found; two characters are
    // skipped for "] ". Other messages pass whole.
    const size_t tag = what.find("] ");  // drop the library's "[json.exception…]" tag
    throw patchError(what.starts_with("[json.exception") && tag != std::string::npos ? what.substr(tag + 2) : what);
  }
  RulePatch p;
  if (j.is_null()) return p;
  if (!j.is_object()) throw patchError(std::string("expected an object, got ") + j.type_name());
  // In the text's order, so that of two spellings of a key the last one counts.
  for (const auto& [key, value] : j.items()) {
    // Picks the field to fill, so the three colours share one decoding path. A later null also
    // clears an earlier value: {"bgColor": [1, 2, 3, 4], "BGCOLOR": null} leaves the background
    // unchanged.
    std::optional<Color>* color = equalsIgnoringAsciiCase(key, "textColor")     ? &p.textColor
                                  : equalsIgnoringAsciiCase(key, "borderColor") ? &p.borderColor
                                  : equalsIgnoringAsciiCase(key, "bgColor")     ? &p.bgColor
                                                                                : nullptr;
    if (color) {
      *color = value.is_null() ? std::nullopt : std::optional<Color>(readColor(value, key));
    } else if (equalsIgnoringAsciiCase(key, "fontSize")) {
      p.fontSize = value.is_null() ? std::nullopt : std::optional<int>(readInt(value, key));
    }
  }
  return p;
}

PatchResult astPatchRule(astEditorState& st, const std::string& id, const std::string& patchText) {
  // Looked up before decoding, so an unknown ID is reported even when the patch text is bad too.
  const int index = st.getRuleByID(id).second;
  const RulePatch patch = decodeRulePatch(patchText);
  for (const auto* color : {&patch.textColor, &patch.borderColor, &patch.bgColor}) {
    if (*color) requireColorComponents((**color)[0], (**color)[1], (**color)[2], (**color)[3]);
  }
  if (patch.fontSize) requireFontSize(*patch.fontSize);
  // Recorded even for a patch that sets nothing, and before the edit so that undo has the old
  // block.
  st.saveBlockUndo("补丁更新", {index});
  st.editRule(index, [&](RuleNode& n) {
    // A colour is replaced whole, all four numbers; components the patch left out become 0 rather
    // than keeping their old value.
    if (patch.textColor) n.Styles.TextColor = patch.textColor;
    if (patch.borderColor) n.Styles.BorderColor = patch.borderColor;
    if (patch.bgColor) n.Styles.BgColor = patch.bgColor;
    if (patch.fontSize) n.Styles.FontSize = patch.fontSize;
  });
  // Fetched again by index, so the preview is worked out from the rule as edited.
  const PreviewColors colors = astGetPreviewColors(st.getRuleNode(index));
  return PatchResult{id, colors.background, colors.text, colors.border};
}

}  // namespace ls
