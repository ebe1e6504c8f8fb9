#pragma once
// Small text helpers.

#include <cstdarg>
#include <string>
#include <string_view>

namespace ls {

// printf-style formatting into a std::string.
std::string vstrprintf(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));

// White space as the filter format knows it: space, tab, \n, \v, \f, \r.
inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
std::string_view trimSpace(std::string_view s);

// Equal but for ASCII letter case: how JSON member names are matched.
bool sameKeyIgnoringCase(std::string_view a, std::string_view b);

// Why `text` cannot be written as one value into a filter line, as the page
// shows it; "" when it can. A line break ends the filter line and turns the
// rest into lines of their own, a NUL makes the file unreadable, and a quote
// inside a value written between quotes ends the value early.
std::string filterValueProblem(std::string_view text, bool betweenQuotes);
// `text` made writable, for names that come from outside (a web page): each
// run of control characters becomes one space, double quotes go when it is
// written between quotes, and the ends are trimmed.
std::string cleanFilterValue(std::string_view text, bool betweenQuotes);

// Percent-escapes every byte but letters, digits and "-._~", so the result
// is one URL path segment or query value whatever the text holds.
std::string percentEncode(std::string_view text);

}  // namespace ls
