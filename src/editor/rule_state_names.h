#pragma once
// The rule states and the names the player reads for them, in the order the
// page offers them. The page's RuleState type and its label table are
// generated from this list (scripts/gen-ts.sh).

#include <string_view>

#include "filter/model.h"

namespace ls {

struct RuleStateName {
  std::string_view state;
  std::string_view label;
};

inline constexpr RuleStateName kRuleStateNames[] = {
    {kStateShow, "显示"},
    {kStateHide, "隐藏"},
    {kStateDisabled, "禁用"},
};

}  // namespace ls
