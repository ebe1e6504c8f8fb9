#pragma once
// Item text as the game copies it to the clipboard: a block of header lines
// (item class, rarity, name, base type), then sections divided by lines of
// hyphens. English, Simplified and Traditional clients, and clients whose
// language patches mix English and Chinese labels.

#include <string>
#include <string_view>
#include <vector>

#include "editor/search_records.h"

namespace ls {

// A line of item text without its spaces, tabs, "\r" and ideographic
// spaces (U+3000) at either end.
std::string_view trimItemText(std::string_view s);
// The text's lines, "\r\n" read as "\n", each trimmed as above.
std::vector<std::string_view> itemTextLines(std::string_view text);

// Whether the text holds, anywhere, an item-class or rarity label.
bool looksLikePoEItem(std::string_view text);

// The header of an item text. Fields without their line stay empty.
ClipboardItemInfo ParseClipboardItemFull(std::string_view text);

// The base type of ParseClipboardItemFull alone.
std::string ParseClipboardItem(std::string_view text);

}  // namespace ls
