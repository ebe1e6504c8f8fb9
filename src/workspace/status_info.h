/*
 * Carries the figures and flags of a status reply, and describes them to page::Record as pairs of
 * a published name and a member pointer. A new member of the struct reaches `f` only when fields
 * lists it too.
 */
#pragma once
#include <string>

#include "common/page_record.h"

namespace ls {

// Answer of the status query.
struct StatusInfo {
  std::string baseDir;
  int mappingCount = 0;
  int filterCount = 0;
  int outputCount = 0;
  bool hasConfig = false;
  bool hasMapping = false;
  bool hasAnnotation = false;
};

template <>
struct page::Record<StatusInfo> {
  static constexpr const char* name = "StatusInfo";
  static constexpr const char* doc = "Answer of GetStatus: what the work directory currently holds.";
  static void fields(auto& f) {
    f("baseDir", &StatusInfo::baseDir);
    f("mappingCount", &StatusInfo::mappingCount);
    f("filterCount", &StatusInfo::filterCount);
    f("outputCount", &StatusInfo::outputCount);
    f("hasConfig", &StatusInfo::hasConfig);
    f("hasMapping", &StatusInfo::hasMapping);
    f("hasAnnotation", &StatusInfo::hasAnnotation);
  }
};

}  // namespace ls
