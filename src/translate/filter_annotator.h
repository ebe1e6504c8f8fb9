#pragma once
// Annotation of one filter text: the rule text stays as it is, comment lines
// with Chinese names, rule labels and section titles are added.

#include <string>
#include <string_view>
#include <vector>

#include "translate/annotation_labels.h"
#include "translate/name_table.h"

namespace ls {

struct AnnotationCounts {
  int translated = 0;  // quoted values found in the mapping
  int unmapped = 0;
  std::vector<std::string> unmappedNames;  // with repeats
  int sectionNotes = 0;
  int ruleNotes = 0;
};

// Section titles and tag tokens take their Chinese from `labels`, which
// records what it gave. Lines are split at line feeds only; added lines end
// with a bare line feed.
std::string annotateFilterText(std::string_view text, const NameTable& mapping, AnnotationLabels& labels,
                               AnnotationCounts& counts);
// Plain look-up in the tables; `sections` and `tags` may be absent (null):
// no annotations of that kind.
std::string annotateFilterText(std::string_view text, const NameTable& mapping, const NameTable* sections,
                               const NameTable* tags, AnnotationCounts& counts);

// The "# >>> type - tier" label of a rule header, or empty. A token without
// a label stays English in it.
std::string ruleLabel(std::string_view headerLine, AnnotationLabels& labels);
std::string ruleLabel(std::string_view headerLine, const NameTable& tags);

}  // namespace ls
