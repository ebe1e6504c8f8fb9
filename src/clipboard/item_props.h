#pragma once
// The whole of a copied item text, not only its header: rarity, item level,
// quality, sockets, stack size, map or waystone tier, gem level and the
// marker lines (corrupted, unidentified, influences, …) that a filter's
// conditions ask about, in the English, Simplified and Traditional clients.
// Names stay as the client printed them; the editor puts them into English.

#include <string_view>

#include "filter/game_item.h"

namespace ls {

CopiedItem readCopiedItem(std::string_view text);

}  // namespace ls
