#pragma once
// Builds a BoundMethod from a member function of App: argument decoding and
// result encoding are derived from the parameter and result types. Included
// only by the binding table.

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dispatcher.h"
#include "common/json_form.h"

namespace ls::binding {

// TypeScript name of a C++ type; records name their interface in types.ts.
template <class T, class = void>
struct TsType;
template <>
struct TsType<std::string> {
  static std::string name() { return "string"; }
};
template <>
struct TsType<bool> {
  static std::string name() { return "boolean"; }
};
template <>
struct TsType<int> {
  static std::string name() { return "number"; }
};
template <>
struct TsType<double> {
  static std::string name() { return "number"; }
};
template <>
struct TsType<void> {
  static std::string name() { return "null"; }
};
template <class T>
struct TsType<std::vector<T>> {
  static std::string name() { return TsType<T>::name() + "[] | null"; }
};
template <class T>
struct TsType<std::optional<T>> {
  static std::string name() {
    std::string n = TsType<T>::name();
    return n.size() > 7 && n.compare(n.size() - 7, 7, " | null") == 0 ? n : n + " | null";
  }
};

// Use at global scope with a record of namespace ls: LS_TS_RECORD(StatusInfo);
#define LS_TS_RECORD(Type)                           \
  template <>                                        \
  struct ls::binding::TsType<ls::Type> {             \
    static std::string name() { return "T." #Type; } \
  }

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
  } else {
    try {
      return j.get<T>();  // records and lists decode through their from_json
    } catch (const std::exception&) {
      throw bad();
    }
  }
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A result that may be absent (a list never filled) is sent as null.
template <class R>
std::string encodeResult(const R& r) {
  if constexpr (IsOptional<R>::value) {
    return r ? encodeResult(*r) : std::string("null");
  } else {
    Json j = r;
    return toCompactJson(j);
  }
}

template <class R, class... A, size_t... I>
std::string invokeWith(App& app, R (App::*fn)(A...), const nlohmann::json& args, const std::string& name,
                       std::index_sequence<I...>) {
  std::tuple<std::decay_t<A>...> decoded{decodeArg<std::decay_t<A>>(args[I], name, I)...};
  if constexpr (std::is_void_v<R>) {
    (app.*fn)(std::get<I>(decoded)...);
    return "null";
  } else {
    return encodeResult((app.*fn)(std::get<I>(decoded)...));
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
  m.paramTypes = {TsType<std::decay_t<A>>::name()...};
  m.resultType = TsType<std::decay_t<R>>::name();
  std::string methodName = name;
  m.invoke = [fn, methodName](App& app, const nlohmann::json& args) {
    return invokeWith(app, fn, args, methodName, std::index_sequence_for<A...>{});
  };
  return m;
}

}  // namespace ls::binding
