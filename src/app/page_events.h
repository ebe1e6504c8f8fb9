#pragma once
// The events the backend pushes to the page, one member each, typed by what
// it carries. Their names on the wire are given once, in the table of
// page_events.cpp, from which the page's typed subscription
// (frontend/src/generated/events.ts) is generated.

#include <string>

namespace ls {

class EventSink;
struct OverlayResult;
struct TaskOutcome;
struct TaskProgress;
namespace page {
struct TsInterfaces;
}

class PageEvents {
 public:
  // Without a sink every event is dropped, as one no page listens to is.
  explicit PageEvents(EventSink* sink = nullptr) : sink_(sink) {}

  // One line of the log panel.
  void log(const std::string& line) const;
  // How far the running task has come.
  void taskProgress(const TaskProgress& progress) const;
  // How a task ended; raised just before taskDone.
  void taskOutcome(const TaskOutcome& outcome) const;
  // A task ended: its name.
  void taskDone(const std::string& taskName) const;
  // A clipboard lookup: the copied item and the rules that catch it.
  void overlayItem(const OverlayResult& lookup) const;

 private:
  EventSink* sink_;
};

// The page's typed subscription (generated/events.ts).
std::string typescriptEvents();
// Adds the interfaces of the records the events carry (generated/types.ts).
void declareEventRecords(page::TsInterfaces& ts);

}  // namespace ls
