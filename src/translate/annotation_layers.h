#pragma once
// The annotation vocabulary of a translation run, in layers, so that a
// better vocabulary in a newer program reaches a work directory that got its
// annotation file from an older one: the work directory's file is the
// user's (its entries win, and it is never written here); a label it lacks
// comes from the vocabulary shipped in the running program; the shipped word
// glossary and word list are what labels neither has are composed from (see
// LabelComposer).

#include <string>

#include "translate/name_table.h"
#include "workspace/config.h"
#include "workspace/work_env.h"

namespace ls {

struct AnnotationVocabulary {
  NameTable sections, tags;  // the user's entries over the shipped ones
  NameTable glossary;        // the shipped game terms, taken before the words
  NameTable words;           // the shipped common words and abbreviations
};

// The shipped game glossary ("terms") and common word list of a game and
// script; empty when a text does not decode (a test keeps them decoding).
NameTable shippedGlossary(bool poe2, bool traditional);
NameTable shippedCommonWords(bool poe2, bool traditional);

// Logs "已加载注释: %d 章节, %d 标签" for a work-directory file that reads and
// decodes (its own entries), a warning naming a file that is there but
// cannot be used, and "已补充内置注释: %d 章节, %d 标签" when the shipped
// vocabulary adds entries.
AnnotationVocabulary loadAnnotationVocabulary(const WorkEnv& env, const Config& c);

}  // namespace ls
