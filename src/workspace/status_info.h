#pragma once
#include <string>

#include "common/json_form.h"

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

void to_json(Json& j, const StatusInfo& s);

}  // namespace ls
