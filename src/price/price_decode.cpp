#include "price/price_decode.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/json_form.h"
#include "common/text.h"

#include <nlohmann/json.hpp>

namespace ls {
namespace {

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

double number(const JsonTree* m) { return m && m->is_number() ? m->get<double>() : 0.0; }
double number(const JsonTree& o, std::string_view key) { return number(member(o, key)); }

// The id of an item or line: the service writes text ids; numbers are taken too.
std::string idOf(const JsonTree& o) {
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
  std::string id = "chaos";
  double chaos = 1;
};

Primary primaryOf(const JsonTree& root) {
  Primary p;
  const JsonTree* core = member(root, "core");
  if (!core || !core->is_object()) return p;
  if (std::string id = text(*core, "primary"); !id.empty()) p.id = id;
  if (p.id != "chaos") {
    const JsonTree* rates = member(*core, "rates");
    p.chaos = rates ? number(*rates, "chaos") : 0;
  }
  return p;
}

// A value that overflowed (a huge number times a huge rate) or is below zero
// is no price: its row goes, so that nothing sorts, caches or shows on it.
bool usablePrice(double v) { return std::isfinite(v) && v >= 0; }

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
  if (lines) *lines = rows->size();
  struct Named {
    std::string name, icon;
    bool listed = false;  // among the reply's own items, not only the core's
  };
  std::unordered_map<std::string, Named> items;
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
    primaryHasLine = primaryHasLine || id == primary.id;
    auto it = items.find(id);
    if (it == items.end() || it->second.name.empty()) continue;  // nothing to match a filter by
    out.push_back({it->second.name, it->second.icon, number(line, "primaryValue") * primary.chaos, 0});
  }
  if (auto it = items.find(primary.id); !out.empty() && !primaryHasLine && it != items.end() && it->second.listed &&
                                        !it->second.name.empty()) {
    out.push_back({it->second.name, it->second.icon, primary.chaos, 0});
  }
  return withUsablePrices(std::move(out));
}

std::optional<std::vector<PriceItem>> decodeItemOverview(std::string_view body, size_t* lines) {
  auto root = parseObject(body);
  if (!root) return std::nullopt;
  const JsonTree* rows = list(*root, "lines");
  if (!rows) return std::nullopt;
  if (lines) *lines = rows->size();
  const Primary primary = primaryOf(*root);
  std::vector<PriceItem> out;
  out.reserve(rows->size());
  for (const JsonTree& line : *rows) {
    if (!line.is_object()) continue;
    std::string name = text(line, "baseType");
    if (name.empty()) name = text(line, "name");
    PriceItem row{std::move(name), text(line, "icon"), 0, 0};
    if (const JsonTree* pv = member(line, "primaryValue"); pv && !member(line, "chaosValue")) {
      row.ChaosValue = number(pv) * primary.chaos;
      row.DivineValue = primary.id == "divine" ? number(pv) : number(line, "divineValue");
    } else {
      row.ChaosValue = number(line, "chaosValue");
      row.DivineValue = number(line, "divineValue");
    }
    out.push_back(std::move(row));
  }
  return withUsablePrices(std::move(out));
}

std::optional<std::vector<PriceItem>> decodeLegacyCurrencyOverview(std::string_view body, size_t* lines) {
  auto root = parseObject(body);
  if (!root) return std::nullopt;
  const JsonTree* rows = list(*root, "lines");
  if (!rows) return std::nullopt;
  if (lines) *lines = rows->size();
  std::unordered_map<std::string, std::string> icons;
  if (const JsonTree* details = list(*root, "currencyDetails")) {
    for (const JsonTree& d : *details) icons[text(d, "name")] = text(d, "icon");
  }
  std::vector<PriceItem> out;
  out.reserve(rows->size());
  for (const JsonTree& line : *rows) {
    if (!line.is_object()) continue;
    PriceItem row{text(line, "currencyTypeName"), "", 0, 0};
    if (auto it = icons.find(row.Name); it != icons.end()) row.Icon = it->second;
    if (const JsonTree* receive = member(line, "receive"); receive && receive->is_object()) {
      row.ChaosValue = number(*receive, "value");
    }
    out.push_back(std::move(row));
  }
  return withUsablePrices(std::move(out));
}

std::optional<std::vector<std::string>> decodeLeagues(std::string_view body) {
  auto root = parseJsonTree(body);
  if (!root) return std::nullopt;
  const JsonTree* rows = root->is_array() ? &*root : nullptr;
  if (!rows && root->is_object()) {
    rows = list(*root, "leagues");
    if (!rows) rows = list(*root, "economyLeagues");
  }
  if (!rows) return std::nullopt;
  std::vector<std::string> out;
  for (const JsonTree& l : *rows) {
    std::string name = text(l, "displayName");
    if (name.empty()) name = text(l, "name");
    if (!name.empty()) out.push_back(std::move(name));
  }
  return out;
}

}  // namespace ls
