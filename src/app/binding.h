#pragma once
// Builds a BoundMethod from a member function of App: argument decoding and
// result encoding are derived from the parameter and result types. Included
// only by the binding table.

#include <atomic>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dispatcher.h"
#include "common/page_record.h"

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

// Text grown piece by piece through a few hundred kilobytes costs more in
// reallocation and fresh pages than the encoding itself, so each method's
// answer reserves the length of its previous one.
template <class R, class... A, size_t... I>
void invokeWith(App& app, R (App::*fn)(A...), const nlohmann::json& args, const std::string& name,
                std::atomic<size_t>& lastLength, std::string& out, std::index_sequence<I...>) {
  std::tuple<std::decay_t<A>...> decoded{decodeArg<std::decay_t<A>>(args[I], name, I)...};
  if constexpr (std::is_void_v<R>) {
    (app.*fn)(std::get<I>(decoded)...);
    out += "null";
  } else {
    const R result = (app.*fn)(std::get<I>(decoded)...);
    const size_t start = out.size();
    out.reserve(start + lastLength.load(std::memory_order_relaxed) + 1);  // and the reply's closing brace
    page::encode(out, result);
    lastLength.store(out.size() - start, std::memory_order_relaxed);
  }
}

template <class R, class... A>
BoundMethod bind(const char* name, R (App::*fn)(A...), std::vector<std::string> paramNames = {}) {
  static_assert(sizeof...(A) < 8);
  BoundMethod m;
  m.name = name;
  m.paramNames = std::move(paramNames);
  m.paramNames.resize(sizeof...(A));
  for (size_t i = 0; i < m.paramNames.size(); ++i) {
    if (m.paramNames[i].empty()) m.paramNames[i] = "arg" + std::to_string(i + 1);
  }
  // Record names refer to generated/types.ts, imported as T.
  m.paramTypes = {page::tsType<std::decay_t<A>>("T.")...};
  m.resultType = page::tsType<std::decay_t<R>>("T.");
  m.declareTypes = [](page::TsInterfaces& ts) {
    (page::tsType<std::decay_t<A>>("", &ts), ...);
    page::tsType<std::decay_t<R>>("", &ts);
  };
  std::string methodName = name;
  auto lastLength = std::make_shared<std::atomic<size_t>>(0);
  m.encodeCall = [fn, methodName, lastLength](App& app, const nlohmann::json& args, std::string& out) {
    invokeWith(app, fn, args, methodName, *lastLength, out, std::index_sequence_for<A...>{});
  };
  return m;
}

}  // namespace ls::binding
