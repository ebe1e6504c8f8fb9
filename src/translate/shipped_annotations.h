#pragma once
// The annotation vocabularies and word lists that ship with the program (one
// file of each per game and script), and the vocabularies' first-use copy
// into a work directory.

#include <string>
#include <string_view>

#include "common/status.h"

namespace ls {

// The JSON text of the shipped filter_annotations.json of a game and script.
// Defined in a source generated from data/annotations at configure time.
std::string_view shippedAnnotationText(bool poe2, bool traditional);

// The JSON text of the shipped common_words.json of a game and script: the
// filter set's common words and abbreviations (lower case) -> Chinese, from
// which labels of tokens the vocabulary lacks are composed. Only read from
// the program; it is not copied into the work directory.
std::string_view shippedCommonWordsText(bool poe2, bool traditional);

// Writes each shipped file into annotations/{poe1,poe2}/{cn,tw}/ of `workDir`
// where no file is there yet. A file the user has is never replaced, even
// one that appears while this runs. Without the file a translation simply
// has no annotations, so a failure stops nothing; the first one is returned
// for the log.
Status installShippedAnnotations(const std::string& workDir);

}  // namespace ls
