#pragma once
// The annotation vocabularies and word lists that ship with the program: one
// file of each per game and script, read from the program itself. A
// vocabulary file in the work directory is the user's, laid over the shipped one.

#include <string_view>

namespace ls {

// The JSON text of the shipped filter_annotations.json of a game and script.
// Defined in a source generated from data/annotations at configure time.
std::string_view shippedAnnotationText(bool poe2, bool traditional);

// The JSON text of the shipped glossary.json of a game and script:
// {"sources": [...], "terms": {...}}, the game's own vocabulary (item
// classes, rarities, influences, league mechanics and their item families,
// socket and mod words, the abbreviations filter authors use; lower case)
// -> the term Chinese players use. Composition takes a piece from it before
// the common words. Only read from the program.
std::string_view shippedGlossaryText(bool poe2, bool traditional);

// The JSON text of the shipped common_words.json of a game and script: the
// filter set's common words and abbreviations (lower case) -> Chinese, from
// which labels of tokens the vocabulary lacks are composed. Only read from
// the program; it is not copied into the work directory.
std::string_view shippedCommonWordsText(bool poe2, bool traditional);

}  // namespace ls
