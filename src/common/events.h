#pragma once
// Named events pushed to the page, each with one JSON argument.

#include <string>

namespace ls {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // `jsonArg` is the argument already in JSON text form. Events raised while
  // no page listens are dropped. Safe to call from any thread.
  virtual void emit(const std::string& name, const std::string& jsonArg) = 0;
};

}  // namespace ls
