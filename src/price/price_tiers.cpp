/*
 * Turns a rule's tier tag into a number: exceptions drop out first, then TierNum wins, then a lone
 * letter counts by its place.
 */
#include "price/price_tiers.h"

#include <string_view>

#include "filter/model.h"

namespace ls {

std::optional<int> priceTierOf(const RuleMeta& meta) {
  const std::string_view tier = meta.Tier.view();
  // Tested before TierNum, so an exception that carries a number stays out.
  if (tier.starts_with("ex") || tier.ends_with("ex")) return std::nullopt;
  if (meta.TierNum) return meta.TierNum;
  if (tier.size() != 1) return std::nullopt;
  constexpr std::string_view kLetters = "sabcde";
  const size_t at = kLetters.find(tier[0]);
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at) + 1;
}

}  // namespace ls
