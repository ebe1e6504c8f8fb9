#pragma once
// Builds a BoundMethod from a member function of App or of one of the
// feature objects App owns: argument decoding and result encoding are
// derived from the parameter and result types. An editor operation, whose
// first parameter is the EditorAccess, is run under the editor lock, taken
// here once the arguments are decoded. Included only by the binding table.

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/page_record.h"
#include "editor/rule_at.h"

namespace ls::binding {

// Strict decoding: a JS number is not a flag and a text is not a number.
template <class T>
T decodeArg(const nlohmann::json& j, const std::string& method, size_t index) {
  auto bad = [&] {
    return ArgumentError("argument " + std::to_string(index + 1) + " of " + method + " has the wrong type");
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) throw bad();
    return j.get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    if (j.is_number_unsigned()) {
      // Read as signed, 18446744073709551615 would pass as -1.
      if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) throw bad();
      return static_cast<int>(j.get<uint64_t>());
    }
    if (j.is_number_integer()) {
      auto v = j.get<long long>();
      if (v < INT32_MIN || v > INT32_MAX) throw bad();
      return static_cast<int>(v);
    }
    if (j.is_number_float()) {
      // Range first: converting an out-of-range double to an integer is undefined.
      double d = j.get<double>();
      if (!(d >= INT32_MIN && d <= INT32_MAX) || d != static_cast<double>(static_cast<int>(d))) throw bad();
      return static_cast<int>(d);
    }
    throw bad();
  } else if constexpr (std::is_same_v<T, double>) {
    if (!j.is_number()) throw bad();
    return j.get<double>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) throw bad();
    return j.get<std::string>();
  } else if constexpr (page::detail::isList<T>) {
    // A list (of rule indices, say): every element as strict as an argument.
    if (!j.is_array()) throw bad();
    T list;
    list.reserve(j.size());
    for (const auto& e : j) list.push_back(decodeArg<typename T::value_type>(e, method, index));
    return list;
  } else {
    static_assert(page::Described<T>, "an argument is a text, a number, a flag, a list or a described record");
    if (!j.is_object()) throw bad();
    T record{};
    page::decode(j, record);
    return record;
  }
}

// A rule the page addresses (RuleAt, or several: RulesAt) travels as its
// index in the parameter's place and as the ID the page saw in a parameter
// added after all the others, so that every other argument keeps its place.
template <class T>
inline constexpr bool isRuleRef = std::is_same_v<T, RuleAt> || std::is_same_v<T, RulesAt>;

// Where each parameter's seen IDs arrive: past the declared parameters, in
// their order; 0 for a parameter that is no rule.
template <class... A>
constexpr std::array<size_t, sizeof...(A)> seenIdSlots() {
  std::array<size_t, sizeof...(A)> slots{};
  size_t next = sizeof...(A), i = 0;
  ((slots[i++] = isRuleRef<std::decay_t<A>> ? next++ : 0), ...);
  return slots;
}

// The name of the parameter that carries the IDs seen for `name`.
inline std::string seenIdName(const std::string& name) {
  if (name == "index") return "id";
  if (name == "indices") return "ids";
  return name + "Id";
}

template <class T>
T decodeParam(const nlohmann::json& args, size_t index, size_t slot, const std::string& method) {
  if constexpr (std::is_same_v<T, RuleAt>) {
    return RuleAt(decodeArg<int>(args[index], method, index), decodeArg<std::string>(args[slot], method, slot));
  } else if constexpr (std::is_same_v<T, RulesAt>) {
    auto indices = decodeArg<std::vector<int>>(args[index], method, index);
    auto ids = decodeArg<std::vector<std::string>>(args[slot], method, slot);
    if (ids.size() != indices.size()) {
      throw ArgumentError("argument " + std::to_string(slot + 1) + " of " + method + " needs one ID per index");
    }
    return RulesAt(std::move(indices), std::move(ids));
  } else {
    return decodeArg<T>(args[index], method, index);
  }
}

// The object whose member a table row binds: App, or the feature it owns.
template <class F>
F& ownerOf(App& app) {
  if constexpr (std::is_same_v<F, App>) return app;
  else if constexpr (std::is_same_v<F, EditorSession>) return app.editor();
  else if constexpr (std::is_same_v<F, TaskRunner>) return app.tasks();
  else if constexpr (std::is_same_v<F, PriceService>) return app.prices();
  else if constexpr (std::is_same_v<F, OverlaySwitch>) return app.overlay();
  else static_assert(sizeof(F) == 0, "a bound member belongs to App or to a feature App owns");
}

// `call(app, arguments...)` runs the bound member.
// Text grown piece by piece through a few hundred kilobytes costs more in
// reallocation and fresh pages than the encoding itself, so each method's
// answer reserves the length of its previous one.
template <class R, class... A, class Call, size_t... I>
void invokeWith(App& app, const Call& call, const nlohmann::json& args, const std::string& name,
                std::atomic<size_t>& lastLength, std::string& out, std::index_sequence<I...>) {
  constexpr auto slots = seenIdSlots<A...>();
  std::tuple<std::decay_t<A>...> decoded{decodeParam<std::decay_t<A>>(args, I, slots[I], name)...};
  if constexpr (std::is_void_v<R>) {
    call(app, std::get<I>(decoded)...);
    out += "null";
  } else {
    const R result = call(app, std::get<I>(decoded)...);
    const size_t start = out.size();
    out.reserve(start + lastLength.load(std::memory_order_relaxed) + 1);  // and the reply's closing brace
    page::encode(out, result);
    lastLength.store(out.size() - start, std::memory_order_relaxed);
  }
}

template <class T>
std::string paramType() {
  if constexpr (std::is_same_v<T, RuleAt>) return "number";
  else if constexpr (std::is_same_v<T, RulesAt>) return "number[]";
  else return page::tsType<T>("T.");
}

template <class T>
void declareParam(page::TsInterfaces& ts) {
  if constexpr (!isRuleRef<T>) page::tsType<T>("", &ts);
}

// The method `name` with parameters A... and result R, run by `call`.
template <class R, class... A, class Call>
BoundMethod describe(const char* name, std::vector<std::string> paramNames, Call call) {
  static_assert(sizeof...(A) < 8);
  BoundMethod m;
  m.name = name;
  m.paramNames = std::move(paramNames);
  m.paramNames.resize(sizeof...(A));
  for (size_t i = 0; i < m.paramNames.size(); ++i) {
    if (m.paramNames[i].empty()) m.paramNames[i] = "arg" + std::to_string(i + 1);
  }
  // Record names refer to generated/types.ts, imported as T.
  m.paramTypes = {paramType<std::decay_t<A>>()...};
  constexpr std::array<bool, sizeof...(A)> isRule{isRuleRef<std::decay_t<A>>...};
  for (size_t i = 0; i < sizeof...(A); ++i) {
    if (!isRule[i]) continue;
    m.paramTypes.push_back(m.paramTypes[i] == "number" ? "string" : "string[]");
    m.paramNames.push_back(seenIdName(m.paramNames[i]));
  }
  m.resultType = page::tsType<std::decay_t<R>>("T.");
  m.declareTypes = [](page::TsInterfaces& ts) {
    (declareParam<std::decay_t<A>>(ts), ...);
    page::tsType<std::decay_t<R>>("", &ts);
  };
  std::string methodName = name;
  auto lastLength = std::make_shared<std::atomic<size_t>>(0);
  m.encodeCall = [call, methodName, lastLength](App& app, const nlohmann::json& args, std::string& out) {
    invokeWith<R, A...>(app, call, args, methodName, *lastLength, out, std::index_sequence_for<A...>{});
  };
  return m;
}

template <class F, class R, class... A>
BoundMethod bind(const char* name, R (F::*fn)(A...), std::vector<std::string> paramNames = {}) {
  return describe<R, A...>(name, std::move(paramNames),
                           [fn](App& app, auto&... a) -> R { return (ownerOf<F>(app).*fn)(a...); });
}

// An editor operation: the page's arguments exclude the access, which the
// session hands over holding the lock.
template <class R, class... A>
BoundMethod bind(const char* name, R (EditorSession::*fn)(const EditorAccess&, A...),
                 std::vector<std::string> paramNames = {}) {
  return describe<R, A...>(name, std::move(paramNames),
                           [fn](App& app, auto&... a) -> R { return app.editor().run(fn, a...); });
}

}  // namespace ls::binding
