#pragma once
// Records the page receives (and the few it sends) are described once,
// beside their struct, by a specialisation of page::Record: the TypeScript
// name, a doc comment and the fields in JSON key order. The JSON text, the
// decoding of what the page sends and the TypeScript interfaces of
// frontend/src/generated/types.ts all follow from that one list.
//
//   template <>
//   struct page::Record<ChangeInfo> {
//     static constexpr const char* name = "ChangeInfo";
//     static constexpr const char* doc = "A rule whose state differs from the file as last loaded or saved.";
//     static void fields(auto& f) {
//       f("typeCn", &ChangeInfo::TypeCn);
//       f("tierNum", &ChangeInfo::TierNum);  // std::optional: null when absent
//       f("oldState", &ChangeInfo::OldState, "Display name of the state.");
//     }
//   };
//
// A list field must say how an empty list is sent (alwaysList, nullWhenEmpty
// or omitWhenEmpty), because the page tests some lists for presence. An
// optional value is sent as null when absent unless it is omitWhenAbsent.
// `using Base = X;` in a description puts X's fields first, and the interface
// extends X's.
//
// Member types: std::string, int, bool, double, std::array, std::vector,
// std::optional and described records. Descriptions are templates, so a file
// that includes a record's header pays nothing for them; only the binding
// table (and config.json, tests) expand them.

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/json_form.h"

namespace ls::page {

template <class T>
struct Record;

template <class T>
concept Described = requires { Record<T>::name; };

// What an empty list or an absent optional value becomes.
enum class Empty : unsigned char { Value, List, Null, Omit };
template <Empty E>
struct Rule {};
inline constexpr Rule<Empty::List> alwaysList{};
inline constexpr Rule<Empty::Null> nullWhenEmpty{};
inline constexpr Rule<Empty::Omit> omitWhenEmpty{};   // the key is left out
inline constexpr Rule<Empty::Omit> omitWhenAbsent{};  // the same, said of an optional value

namespace detail {

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool isList = false;
template <class T>
inline constexpr bool isList<std::vector<T>> = true;
template <class T>
inline constexpr bool isArray = false;
template <class T, size_t N>
inline constexpr bool isArray<std::array<T, N>> = true;

template <class T>
struct Unwrapped {
  using type = T;
};
template <class T>
struct Unwrapped<std::optional<T>> {
  using type = T;
};

// Brings the call forms of a description to one: Visitor::field<E>(key,
// member, doc). Keys are literals, so their length is known here.
template <class Visitor>
struct Fields {
  template <size_t N, class C, class M>
  void operator()(const char (&key)[N], M C::*m, const char* doc = "") {
    apply<Empty::Value>(std::string_view(key, N - 1), m, doc);
  }
  template <size_t N, class C, class M, Empty E>
  void operator()(const char (&key)[N], M C::*m, Rule<E>, const char* doc = "") {
    apply<E>(std::string_view(key, N - 1), m, doc);
  }

 private:
  template <Empty E, class C, class M>
  void apply(std::string_view key, M C::*m, const char* doc) {
    if constexpr (isList<M>) {
      static_assert(E != Empty::Value, "a list field says how an empty list is sent");
    } else if constexpr (isOptional<M>) {
      static_assert(E == Empty::Value || E == Empty::Omit, "an optional value is sent as null or left out");
    } else {
      static_assert(E == Empty::Value, "only lists and optional values have an empty form");
    }
    static_cast<Visitor&>(*this).template field<E>(key, m, doc);
  }
};

// Base fields first, then the record's own.
template <class T, class F>
void visitFields(F& f) {
  if constexpr (requires { typename Record<T>::Base; }) visitFields<typename Record<T>::Base>(f);
  Record<T>::fields(f);
}

bool sameKeyIgnoringCase(std::string_view a, std::string_view b);

}  // namespace detail

// ---- JSON text ----

// Appends `v` in the program's compact JSON form (common/json_form.h),
// written straight from the description without building a tree.
template <class T>
void encode(std::string& out, const T& v);

template <class T>
std::string toJson(const T& v) {
  std::string out;
  encode(out, v);
  return out;
}

namespace detail {

template <class R>
struct Writer : Fields<Writer<R>> {
  std::string& out;
  const R& rec;
  bool first = true;
  Writer(std::string& o, const R& r) : out(o), rec(r) {}

  template <Empty E, class C, class M>
  void field(std::string_view key, M C::*m, const char*) {
    const M& v = rec.*m;
    if constexpr (E == Empty::Omit) {
      if constexpr (isOptional<M>) {
        if (!v) return;
      } else if (v.empty()) {
        return;
      }
    }
    // Keys are plain ASCII names written here, so they need no escaping.
    if (!first) out += ',';
    first = false;
    out += '"';
    out += key;
    out.append("\":", 2);
    if constexpr (E == Empty::Null) {
      if (v.empty()) {
        out.append("null", 4);
        return;
      }
    }
    encode(out, v);
  }
};

}  // namespace detail

template <class T>
void encode(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    appendJsonString(out, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    out.append(v ? "true" : "false", v ? 4 : 5);
  } else if constexpr (std::is_same_v<T, int>) {
    appendJsonInteger(out, v);
  } else if constexpr (std::is_same_v<T, double>) {
    appendJsonNumber(out, v);
  } else if constexpr (std::is_same_v<T, JsonTree>) {
    out += toCompactJson(v);  // a document handed on as it was read
  } else if constexpr (detail::isOptional<T>) {
    if (v) {
      encode(out, *v);
    } else {
      out.append("null", 4);
    }
  } else if constexpr (detail::isList<T> || detail::isArray<T>) {
    out += '[';
    bool first = true;
    for (const auto& e : v) {
      if (!first) out += ',';
      first = false;
      encode(out, e);
    }
    out += ']';
  } else {
    static_assert(Described<T>, "the page receives only texts, numbers, flags, lists and described records");
    out += '{';
    detail::Writer<T> w(out, v);
    detail::visitFields<T>(w);
    out += '}';
  }
}

// ---- Decoding what the page sends ----

// Reads `j` into `out` and says whether `j` had the right type; a value of
// the wrong type leaves `out` as it was. Object keys match without regard to
// ASCII case (of two spellings the later wins), unknown keys are ignored and
// a list element of the wrong type reads as zero: the page and hand-edited
// files are taken as leniently as config.json always was. `J` is an nlohmann
// JSON type; only callers that include it instantiate this.
template <class J, class T>
bool decode(const J& j, T& out);

namespace detail {

template <class J, class R>
struct Reader : Fields<Reader<J, R>> {
  const std::string& key;
  const J& value;
  R& rec;
  Reader(const std::string& k, const J& v, R& r) : key(k), value(v), rec(r) {}

  template <Empty E, class C, class M>
  void field(std::string_view name, M C::*m, const char*) {
    if (sameKeyIgnoringCase(key, name)) decode(value, rec.*m);
  }
};

}  // namespace detail

template <class J, class T>
bool decode(const J& j, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    out = j.template get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    out = j.template get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    if (!j.is_number_integer()) return false;
    const auto v = j.template get<long long>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!j.is_number()) return false;
    out = j.template get<double>();
  } else if constexpr (detail::isOptional<T>) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v{};
    if (!decode(j, v)) return false;
    out = std::move(v);
  } else if constexpr (detail::isList<T>) {
    if (!j.is_array()) return false;
    T list;
    for (const auto& e : j) {
      typename T::value_type v{};
      decode(e, v);
      list.push_back(std::move(v));
    }
    out = std::move(list);
  } else if constexpr (detail::isArray<T>) {
    if (!j.is_array()) return false;
    T fixed{};  // missing elements read as zero, extra ones are ignored
    for (size_t i = 0; i < fixed.size() && i < j.size(); ++i) decode(j[i], fixed[i]);
    out = fixed;
  } else {
    static_assert(Described<T>, "the page sends only texts, numbers, flags, lists and described records");
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      detail::Reader<J, T> r(it.key(), it.value(), out);
      detail::visitFields<T>(r);
    }
  }
  return true;
}

// ---- TypeScript ----

// The interfaces of the records met while naming types, each declared once,
// in the order first met.
struct TsInterfaces {
  std::vector<std::string> names;
  std::string text;
  bool claim(const char* name);  // true the first time
};

// The TypeScript type of T; record names carry `prefix` ("T." where the
// interfaces are imported as a namespace). With `declare`, the interfaces of
// the records it involves are added to it.
template <class T>
std::string tsType(const char* prefix, TsInterfaces* declare = nullptr);

namespace detail {

inline std::string orNull(std::string t) {
  return t.size() > 7 && t.compare(t.size() - 7, 7, " | null") == 0 ? t : t + " | null";
}

inline std::string listOf(const std::string& element) {
  return element.find(' ') == std::string::npos ? element + "[]" : "(" + element + ")[]";
}

struct TsFields : Fields<TsFields> {
  std::string& out;
  explicit TsFields(std::string& o) : out(o) {}

  template <Empty E, class C, class M>
  void field(std::string_view key, M C::*, const char* doc) {
    if (*doc) out += std::string("  /** ") + doc + " */\n";
    out += "  ";
    out += key;
    if constexpr (E == Empty::Omit) {
      out += "?: " + tsType<typename Unwrapped<M>::type>("");
    } else if constexpr (E == Empty::Null) {
      out += ": " + orNull(tsType<M>(""));
    } else {
      out += ": " + tsType<M>("");
    }
    out += ";\n";
  }
};

// Declares the records that the fields of a record involve.
struct TsNested : Fields<TsNested> {
  TsInterfaces& ts;
  explicit TsNested(TsInterfaces& t) : ts(t) {}

  template <Empty E, class C, class M>
  void field(std::string_view, M C::*, const char*) {
    tsType<M>("", &ts);
  }
};

template <class T>
void declareInterface(TsInterfaces& ts) {
  std::string s;
  if (*Record<T>::doc) s += std::string("/** ") + Record<T>::doc + " */\n";
  s += std::string("export interface ") + Record<T>::name;
  if constexpr (requires { typename Record<T>::Base; }) s += std::string(" extends ") + Record<typename Record<T>::Base>::name;
  s += " {\n";
  TsFields f(s);
  Record<T>::fields(f);
  s += "}\n";
  if (!ts.text.empty()) ts.text += '\n';
  ts.text += s;
  // The interface is claimed before its fields are walked, so a record that
  // holds a list of itself ends the walk.
  if constexpr (requires { typename Record<T>::Base; }) tsType<typename Record<T>::Base>("", &ts);
  TsNested n(ts);
  Record<T>::fields(n);
}

}  // namespace detail

template <class T>
std::string tsType(const char* prefix, TsInterfaces* declare) {
  if constexpr (std::is_void_v<T>) {
    return "null";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<T, bool>) {
    return "boolean";
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
    return "number";
  } else if constexpr (std::is_same_v<T, JsonTree>) {
    return "unknown";
  } else if constexpr (detail::isOptional<T>) {
    return detail::orNull(tsType<typename T::value_type>(prefix, declare));
  } else if constexpr (detail::isList<T> || detail::isArray<T>) {
    return detail::listOf(tsType<typename T::value_type>(prefix, declare));
  } else {
    static_assert(Described<T>, "no TypeScript type for this C++ type");
    if (declare && declare->claim(Record<T>::name)) detail::declareInterface<T>(*declare);
    return std::string(prefix) + Record<T>::name;
  }
}

}  // namespace ls::page

namespace ls {

// nlohmann's conversion of a described record, for code that builds JSON
// trees (config.json's profiles, tests): the page's text, read back.
template <class J, page::Described T>
void to_json(J& j, const T& v) {
  j = J::parse(page::toJson(v));
}

}  // namespace ls
