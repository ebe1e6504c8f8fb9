#pragma once
// Chinese labels composed from known pieces, for section titles and tag
// tokens that no vocabulary lists. The filter set writes tokens as
// run-together lower-case words and abbreviations ("levelingstacked",
// "t2divine", "maps_a_t14"), and a new release mostly recombines words it
// used before, so the pieces of a new token are usually known.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translate/name_table.h"

namespace ls {

class LabelComposer {
 public:
  // `tokens`: the tag vocabulary; `glossary`: the game's terms (item
  // classes, influences, leagues, abbreviations; lower case); `words`: the
  // common word list (lower case); `sections`: the section vocabulary, whose
  // titles lend their " - " parts. Pieces match without regard to ASCII
  // letter case; a piece known to several takes the first one's label in
  // the order vocabulary, glossary, word list.
  //
  // Order rules: a label may hold "{<}", standing for the pieces before it
  // in the same segment or title part, and "{>}", for the pieces after it,
  // so that a modifier lands where Chinese puts it ("only" -> "仅限{<}的":
  // "campaign only currency" reads 仅限剧情的通货). A label ending in "的"
  // loses it.
  LabelComposer(const NameTable& sections, const NameTable& tokens, const NameTable& glossary,
                const NameTable& words);
  LabelComposer(const NameTable& sections, const NameTable& tokens, const NameTable& words)
      : LabelComposer(sections, tokens, NameTable(), words) {}

  // The token cut at "_" and "-" into segments, each segment split into
  // known pieces: the longest piece first, backing off to a shorter one when
  // the rest cannot be split; "t" and digits is a tier ("T14"), other digits
  // stay as they are. Pieces are joined directly, segments with "·". Nothing
  // when any part stays unknown: a half-English label helps nobody.
  std::optional<std::string> token(std::string_view token) const;

  // The title cut at " - " into parts, joined again with " - ": a part that
  // some vocabulary title has takes its Chinese from there; otherwise each
  // word of the part is composed like a token ("," between words becomes
  // "、"). Nothing when any word stays unknown.
  std::optional<std::string> section(std::string_view title) const;

 private:
  using Pieces = std::vector<std::string>;
  std::optional<Pieces> segment(std::string_view lower) const;
  std::optional<std::string> part(std::string_view text) const;

  NameTable pieces_;  // lower-case piece -> Chinese
  size_t longest_ = 0;
  NameTable parts_;   // lower-case title part -> Chinese
};

}  // namespace ls
