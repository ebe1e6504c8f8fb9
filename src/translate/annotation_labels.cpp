/*
 * Finds labels by table look-up first and composition second, and keeps the outcome per label kind
 * in a Record that serves as both cache and report source. Sections and tokens share one look-up
 * routine but have separate tables and records.
 */
#include "translate/annotation_labels.h"

#include <nlohmann/json.hpp>

#include "common/json_form.h"

namespace ls {
namespace {

// The records double as a cache, so compose runs at most once per key, whether it succeeds or
// fails. A returned pointer leads into the table or into the composed map, whose nodes stay put as
// later labels are added.
template <class Compose>
const std::string* labelOf(std::string_view key, const NameTable& table, AnnotationLabels::Record& record,
                           const LabelComposer* composer, Compose compose) {
  auto it = table.find(key);
  if (it != table.end()) {
    // Checked first so that a repeated label builds no new string.
    if (record.lookedUp.find(key) == record.lookedUp.end()) record.lookedUp.emplace(key);
    return &it->second;
  }
  auto made = record.composed.find(key);
  if (made != record.composed.end()) return &made->second;
  if (record.unlabelled.find(key) != record.unlabelled.end()) return nullptr;
  std::optional<std::string> zh;
  if (composer) zh = compose(*composer, key);
  // Without a composer zh is still empty here, so the key counts as unlabelled.
  if (!zh) {
    record.unlabelled.emplace(key);
    return nullptr;
  }
  return &record.composed.emplace(std::string(key), std::move(*zh)).first->second;
}

}  // namespace

AnnotationLabels::AnnotationLabels(const NameTable* sections, const NameTable* tags, const LabelComposer* composer)
    : sections_(sections), tags_(tags), composer_(composer) {}

const std::string* AnnotationLabels::section(std::string_view title) {
  if (!sections_) return nullptr;
  return labelOf(title, *sections_, sectionRecord_, composer_,
                 [](const LabelComposer& c, std::string_view t) { return c.section(t); });
}

const std::string* AnnotationLabels::token(std::string_view token) {
  // An empty token is turned away before it can enter the unlabelled record.
  if (!tags_ || token.empty()) return nullptr;
  return labelOf(token, *tags_, tokenRecord_, composer_,
                 [](const LabelComposer& c, std::string_view t) { return c.token(t); });
}

std::string annotationReportJson(const AnnotationLabels& labels) {
  JsonTree composed = JsonTree::object(), unlabelled = JsonTree::object();
  const std::pair<const char*, const AnnotationLabels::Record*> kinds[] = {
      {"sections", &labels.sectionRecord()}, {"tags", &labels.tokenRecord()}};
  for (const auto& [name, record] : kinds) {
    // Set up front, so a kind without entries still appears as an empty object.
    composed[name] = JsonTree::object();
    for (const auto& [en, zh] : record->composed) composed[name][en] = zh;
    unlabelled[name] = JsonTree::array();
    for (const std::string& en : record->unlabelled) unlabelled[name].push_back(en);
  }
  return toFileJson(JsonTree{{"composed", composed}, {"unlabelled", unlabelled}});
}

}  // namespace ls
