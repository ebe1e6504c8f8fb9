#pragma once
// Item text as the game copies it to the clipboard: a block of header lines
// (item class, rarity, name, base type), then sections divided by lines of
// hyphens. English, Simplified and Traditional clients, and clients whose
// language patches mix English and Chinese labels.

#include <string>
#include <string_view>

#include "editor/search_records.h"

namespace ls {

// Whether the text holds, anywhere, an item-class or rarity label.
bool looksLikePoEItem(std::string_view text);

// The header of an item text. Fields without their line stay empty.
ClipboardItemInfo ParseClipboardItemFull(std::string_view text);

// The base type of ParseClipboardItemFull alone.
std::string ParseClipboardItem(std::string_view text);

}  // namespace ls
