/*
 * Copies a filter text line by line and adds comment lines on the way. A section note follows its
 * header, a rule label goes before its rule, and a name note follows its value line. Labels come
 * from AnnotationLabels and item names from the mapping, while the counts are added up in the
 * caller's AnnotationCounts.
 */
#include "translate/filter_annotator.h"

#include "common/text.h"
#include "translate/line_patterns.h"

namespace ls {
namespace {

// A tag value such as "currency->stackable": each piece translated where it
// has a label, joined with "/".
std::string translateTagValue(std::string_view value, AnnotationLabels& labels) {
  // For "currency->stackable" the arrow is at 8, so the first piece is 0 to 7 and the next starts
  // at 10. An empty piece stays empty but keeps its slash: "a->" ends in "/".
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t arrow = value.find("->", start);
    const std::string_view piece = value.substr(start, arrow == std::string_view::npos ? arrow : arrow - start);
    if (start > 0) out += '/';
    if (const std::string* zh = labels.token(piece)) out += *zh;
    else out.append(piece);
    if (arrow == std::string_view::npos) break;
    start = arrow + 2;
  }
  return out;
}

std::string_view leadingBlanks(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(0, i);
}

}  // namespace

std::string ruleLabel(std::string_view headerLine, const NameTable& tags) {
  // The temporary's record is dropped; the returned string is a copy and does not depend on it.
  AnnotationLabels labels(nullptr, &tags);
  return ruleLabel(headerLine, labels);
}

std::string ruleLabel(std::string_view headerLine, AnnotationLabels& labels) {
  std::string_view comment;
  if (!matchRuleHeader(headerLine, &comment)) return "";
  std::string type, tier;
  forEachTag(comment, [&](std::string_view key, std::string_view value) {
    // If a key is repeated, its last value wins.
    if (key == "type") type = translateTagValue(value, labels);
    else if (key == "tier") tier = translateTagValue(value, labels);
  });
  if (!type.empty() && !tier.empty()) return "# >>> " + type + " - " + tier;
  if (!type.empty()) return "# >>> " + type;
  if (!tier.empty()) return "# >>> " + tier;
  return "";
}

std::string annotateFilterText(std::string_view text, const NameTable& mapping, const NameTable* sections,
                               const NameTable* tags, AnnotationCounts& counts) {
  AnnotationLabels labels(sections, tags);
  return annotateFilterText(text, mapping, labels, counts);
}

std::string annotateFilterText(std::string_view text, const NameTable& mapping, AnnotationLabels& labels,
                               AnnotationCounts& counts) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  bool first = true;
  auto emitLine = [&](std::string_view line) {
    // The feed goes before each line but the first, so the text's own ending is kept: "a\n" splits
    // into "a" and an empty line and comes out as "a\n".
    if (!first) out += '\n';
    first = false;
    out.append(line);
  };
  std::string names;  // Chinese names of the current value line, joined

  size_t pos = 0;
  while (true) {
    const size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);

    bool done = false;
    std::string_view title;
    // The cheap prefix test spares most lines the pattern match.
    if (labels.hasSections() && line.substr(0, 4) == "# [[" && matchSectionHeader(line, &title)) {
      if (const std::string* zh = labels.section(trimSpace(title))) {
        emitLine(line);
        emitLine("# " + *zh);
        ++counts.sectionNotes;
        // Set only when a label was found; otherwise the header is still to be written by the
        // branch below.
        done = true;
      }
    }
    if (!done) {
      if (labels.hasTags() && (line.substr(0, 5) == "Show " || line.substr(0, 5) == "Hide ")) {
        std::string label = ruleLabel(line, labels);
        if (!label.empty()) {
          emitLine(label);
          ++counts.ruleNotes;
        }
      }
      std::string_view values;
      emitLine(line);
      if (matchValueLine(line, &values)) {
        names.clear();
        int named = 0;
        // With three quoted values of which the first and third are mapped, translated grows by 2,
        // unmapped by 1, and the note joins the two names with " | ".
        forEachQuoted(values, [&](std::string_view inner) {
          auto it = mapping.find(inner);
          if (it != mapping.end()) {
            ++counts.translated;
            if (named++ > 0) names += " | ";
            names += it->second;
          } else {
            ++counts.unmapped;
            counts.unmappedNames.emplace_back(inner);
          }
        });
        if (named > 0) {
          // Written without emitLine, as the value line before it has already been put out and a
          // feed is due.
          out += '\n';
          out.append(leadingBlanks(line));
          out += "# >> ";
          out += names;
        }
      }
    }
    // Tested after the line is handled, so a last line without a feed is annotated too.
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return out;
}

}  // namespace ls
