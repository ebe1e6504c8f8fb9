#pragma once
// The Chinese labels of one annotation run: section titles and tag tokens
// looked up in the vocabulary, else composed from their pieces, with a record
// of which labels were composed and which stayed English, for the log and
// the report beside the output.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "translate/label_compose.h"
#include "translate/name_table.h"

namespace ls {

class AnnotationLabels {
 public:
  // A null table: no labels of that kind. A null composer: look-up only.
  AnnotationLabels(const NameTable* sections, const NameTable* tags, const LabelComposer* composer = nullptr);

  bool hasSections() const { return sections_ != nullptr; }
  bool hasTags() const { return tags_ != nullptr; }

  // The Chinese of a (trimmed) section title or of a tag token; null when it
  // has none. Valid while this object lives.
  const std::string* section(std::string_view title);
  const std::string* token(std::string_view token);

  struct Record {
    // Hashed: every label of a filter passes here.
    std::unordered_set<std::string, NameTableHash, std::equal_to<>> lookedUp;
    std::map<std::string, std::string, std::less<>> composed;
    std::set<std::string, std::less<>> unlabelled;
  };
  const Record& sectionRecord() const { return sectionRecord_; }
  const Record& tokenRecord() const { return tokenRecord_; }

 private:
  const NameTable* sections_;
  const NameTable* tags_;
  const LabelComposer* composer_;
  Record sectionRecord_, tokenRecord_;
};

// The report of a run: {"composed": {"sections": {...}, "tags": {...}},
// "unlabelled": {"sections": [...], "tags": [...]}}, in the program's file
// form. The composed entries have the shape of the annotation file, so that
// a corrected one can be copied into it.
std::string annotationReportJson(const AnnotationLabels& labels);

}  // namespace ls
