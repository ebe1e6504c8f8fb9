/*
 * Each decoder parses the body, checks its outermost shape, then reads members through small
 * helpers that turn anything missing or of the wrong type into an empty string, zero or null, so
 * one odd row cannot fail the whole reply. Exchange lists are a join: names and icons are gathered
 * by id first, then the lines look themselves up. Item lists carry their own names and pass
 * through chooseLines, which leaves one row per name. Both convert with the factor from primaryOf,
 * and both drop unusable prices before returning.
 */
#include "price/price_decode.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <unordered_map>

#include "common/json_form.h"
#include "common/text.h"
#include "price/price_lines.h"

#include <nlohmann/json.hpp>

namespace ls {
namespace {

// An exact key wins; only when there is none does a linear scan look for another letter case. The
// result points into the tree, so the tree must outlive it.
const JsonTree* member(const JsonTree& o, std::string_view key) {
  if (!o.is_object()) return nullptr;
  if (auto it = o.find(key); it != o.end()) return &*it;
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (equalsIgnoringAsciiCase(it.key(), key)) return &it.value();
  }
  return nullptr;
}

std::string text(const JsonTree& o, std::string_view key) {
  const JsonTree* m = member(o, key);
  return m && m->is_string() ? m->get<std::string>() : std::string();
}

// Taking null lets a lookup be passed straight in without a check.
double number(const JsonTree* m) { return m && m->is_number() ? m->get<double>() : 0.0; }
double number(const JsonTree& o, std::string_view key) { return number(member(o, key)); }

// The id of an item or line: the service writes text ids; numbers are taken too.
std::string idOf(const JsonTree& o) {
  // A numeric 7 becomes "7", so an item and a line still meet when one writes text and the other a
  // number.
  const JsonTree* m = member(o, "id");
  if (!m) return {};
  if (m->is_string()) return m->get<std::string>();
  if (m->is_number_integer()) return std::to_string(m->get<long long>());
  return {};
}

const JsonTree* list(const JsonTree& o, std::string_view key) {
  const JsonTree* m = member(o, key);
  return m && m->is_array() ? m : nullptr;
}

std::optional<JsonTree> parseObject(std::string_view body) {
  auto tree = parseJsonTree(body);
  if (!tree || !tree->is_object()) return std::nullopt;
  return tree;
}

// The primary currency of a reply and how many chaos one unit of it is.
struct Primary {
  // A reply without a core object keeps these defaults, and its values pass through unchanged as
  // chaos.
  std::string id = "chaos";
  double chaos = 1;
};

Primary primaryOf(const JsonTree& root) {
  Primary p;
  const JsonTree* core = member(root, "core");
  if (!core || !core->is_object()) return p;
  if (std::string id = text(*core, "primary"); !id.empty()) p.id = id;
  // With primary "divine" and a chaos rate of 150, a primaryValue of 2 comes out as 300 chaos.
  // When the rate is missing the factor is 0, so amounts in another currency are never passed off
  // as chaos.
  if (p.id != "chaos") {
    const JsonTree* rates = member(*core, "rates");
    p.chaos = rates ? number(*rates, "chaos") : 0;
  }
  return p;
}

// A value that overflowed (a huge number times a huge rate) or is below zero
// is no price: its row goes, so that nothing sorts, caches or shows on it.
bool usablePrice(double v) { return std::isfinite(v) && v >= 0; }

// One bad value of the two is enough to remove the row.
std::vector<PriceItem> withUsablePrices(std::vector<PriceItem> rows) {
  std::erase_if(rows, [](const PriceItem& r) { return !usablePrice(r.ChaosValue) || !usablePrice(r.DivineValue); });
  return rows;
}

}  // namespace

std::optional<std::vector<PriceItem>> decodeExchangeOverview(std::string_view body, size_t* lines) {
  auto root = parseObject(body);
  if (!root) return std::nullopt;
  const JsonTree* rows = list(*root, "lines");
  if (!rows) return std::nullopt;
  // Counted before any row is skipped, so it can exceed the size of the result. It stays untouched
  // when the outline check fails.
  if (lines) *lines = rows->size();
  struct Named {
    std::string name, icon;
    bool listed = false;  // among the reply's own items, not only the core's
  };
  std::unordered_map<std::string, Named> items;
  // The core's items go in first so that the reply's own items overwrite them. In the other order
  // an id present in both would end up with listed false, and the primary currency would not be
  // added below.
  if (const JsonTree* core = member(*root, "core")) {
    if (const JsonTree* coreItems = list(*core, "items")) {
      for (const JsonTree& it : *coreItems) items[idOf(it)] = {text(it, "name"), text(it, "image"), false};
    }
  }
  if (const JsonTree* own = list(*root, "items")) {
    for (const JsonTree& it : *own) items[idOf(it)] = {text(it, "name"), text(it, "image"), true};
  }
  const Primary primary = primaryOf(*root);
  std::vector<PriceItem> out;
  bool primaryHasLine = false;
  for (const JsonTree& line : *rows) {
    const std::string id = idOf(line);
    // Noted before the skip below, so even a nameless line for the primary keeps a second row from
    // being added.
    primaryHasLine = primaryHasLine || id == primary.id;
    auto it = items.find(id);
    if (it == items.end() || it->second.name.empty()) continue;  // nothing to match a filter by
    out.push_back({it->second.name, it->second.icon, number(line, "primaryValue") * primary.chaos, 0});
  }
  // The test is on out, not on the reply's lines: when no line could be named, the primary is not
  // added either.
  if (auto it = items.find(primary.id); !out.empty() && !primaryHasLine && it != items.end() && it->second.listed &&
                                        !it->second.name.empty()) {
    out.push_back({it->second.name, it->second.icon, primary.chaos, 0});
  }
  // Filtering last also covers the row just added for the primary.
  return withUsablePrices(std::move(out));
}

namespace {

// A gem line's level and quality: "gemLevel" and "gemQuality" where given,
// else read from its variant ("20/23c": level 20, quality 23, corrupted).
void readGem(const JsonTree& line, ItemLine& out) {
  // Either member marks the line as a gem; without both, the row keeps its defaults.
  const std::string variant = text(line, "variant");
  const JsonTree* level = member(line, "gemLevel");
  if (variant.empty() && !level) return;
  out.gem = true;
  out.gemLevel = static_cast<int>(number(level));
  out.gemQuality = static_cast<int>(number(line, "gemQuality"));
  if (!variant.empty()) {
    // atoi stops at the first character that is no digit: "20/23c" gives 20 here, and 23 when read
    // from behind the slash.
    const int fromVariant = std::atoi(variant.c_str());
    if (!level) out.gemLevel = fromVariant;
    if (const size_t slash = variant.find('/'); slash != std::string::npos && !member(line, "gemQuality")) {
      out.gemQuality = std::atoi(variant.c_str() + slash + 1);
    }
    // This can set the flag but not clear it, so readGem has to run after the "corrupted" member
    // is read, or that member would overwrite it.
    if (variant.back() == 'c') out.corrupted = true;
  }
}

}  // namespace

std::optional<std::vector<PriceItem>> decodeItemOverview(std::string_view body, size_t* lines) {
  auto root = parseObject(body);
  if (!root) return std::nullopt;
  const JsonTree* rows = list(*root, "lines");
  if (!rows) return std::nullopt;
  if (lines) *lines = rows->size();
  const Primary primary = primaryOf(*root);
  std::vector<ItemLine> out;
  out.reserve(rows->size());
  for (const JsonTree& line : *rows) {
    if (!line.is_object()) continue;
    std::string name = text(line, "baseType");
    if (name.empty()) name = text(line, "name");
    ItemLine row{{std::move(name), text(line, "icon"), 0, 0}};
    // The mere presence of "chaosValue" decides, even if it is not a number.
    if (const JsonTree* pv = member(line, "primaryValue"); pv && !member(line, "chaosValue")) {
      row.item.ChaosValue = number(pv) * primary.chaos;
      // With divine as the primary, the raw value already is the divine price: 2 at a rate of 150
      // gives 300 chaos and 2 divine.
      row.item.DivineValue = primary.id == "divine" ? number(pv) : number(line, "divineValue");
    } else {
      row.item.ChaosValue = number(line, "chaosValue");
      row.item.DivineValue = number(line, "divineValue");
    }
    // Dropped before chooseLines, where an infinite value would beat the real prices of the same
    // name.
    if (!usablePrice(row.item.ChaosValue) || !usablePrice(row.item.DivineValue)) continue;
    row.links = static_cast<int>(number(line, "links"));
    if (const JsonTree* c = member(line, "corrupted"); c && c->is_boolean()) row.corrupted = c->get<bool>();
    // Left absent when not given, which chooseLines does not treat as few listings.
    if (const JsonTree* n = member(line, "listingCount"); n && n->is_number()) row.listings = n->get<int>();
    readGem(line, row);
    out.push_back(std::move(row));
  }
  return chooseLines(out);
}

// The reply's order is kept. An element that is no object yields an empty id and is skipped like
// one without an id.
std::optional<std::vector<PriceLeague>> decodeLeagues(std::string_view body) {
  auto root = parseJsonTree(body);
  if (!root || !root->is_array()) return std::nullopt;
  std::vector<PriceLeague> out;
  for (const JsonTree& l : *root) {
    PriceLeague league{text(l, "id"), text(l, "name")};
    if (league.Id.empty()) continue;  // nothing to query by
    if (league.Name.empty()) league.Name = league.Id;
    out.push_back(std::move(league));
  }
  return out;
}

}  // namespace ls
