// The table of events: each one's name on the wire, what it carries and what
// it tells the page. The typed members raise them through it, and the page's
// subscription is generated from it, so a name is written here and nowhere
// else. A new event is one row here, one member in page_events.h and a run of
// scripts/gen-ts.sh.
#include "app/page_events.h"

#include "app/task_state.h"
#include "clipboard/overlay_records.h"
#include "common/events.h"
#include "common/page_record.h"

namespace ls {
namespace {

template <class T>
struct Event {
  const char* name;
  const char* doc;
};

constexpr Event<std::string> kLog{"log", "One line of the log panel."};
constexpr Event<TaskProgress> kTaskProgress{"task-progress", "How far the running task has come."};
constexpr Event<TaskOutcome> kTaskOutcome{"task-outcome", "How a task ended; raised just before \"done\"."};
constexpr Event<std::string> kTaskDone{"done", "A task ended: its name."};
constexpr Event<OverlayResult> kOverlayItem{"overlay-item", "A clipboard lookup: the copied item and the rules that catch it."};

// What the generator reads of an event.
struct EventRow {
  const char* name;
  const char* doc;
  std::string (*tsType)(const char* prefix, page::TsInterfaces* declare);
};

template <class T>
constexpr EventRow row(Event<T> e) {
  return {e.name, e.doc, &page::tsType<T>};
}

constexpr EventRow kTable[] = {row(kLog), row(kTaskProgress), row(kTaskOutcome), row(kTaskDone), row(kOverlayItem)};

template <class T>
void raise(EventSink* sink, Event<T> e, const T& arg) {
  if (sink) sink->emit(e.name, page::toJson(arg));
}

}  // namespace

void PageEvents::log(const std::string& line) const { raise(sink_, kLog, line); }
void PageEvents::taskProgress(const TaskProgress& progress) const { raise(sink_, kTaskProgress, progress); }
void PageEvents::taskOutcome(const TaskOutcome& outcome) const { raise(sink_, kTaskOutcome, outcome); }
void PageEvents::taskDone(const std::string& taskName) const { raise(sink_, kTaskDone, taskName); }
void PageEvents::overlayItem(const OverlayResult& lookup) const { raise(sink_, kOverlayItem, lookup); }

std::string typescriptEvents() {
  std::string out =
      "// Generated from the backend's event table by `lootsmith --print-ts-events`; do not edit.\n"
      "import { subscribe } from '../bridge';\n"
      "import type * as T from './types';\n\n"
      "/** What each event the backend pushes carries, by the event's name. */\n"
      "export interface Events {\n";
  for (const EventRow& e : kTable) {
    out += std::string("  /** ") + e.doc + " */\n";
    out += std::string("  '") + e.name + "': " + e.tsType("T.", nullptr) + ";\n";
  }
  out +=
      "}\n\n"
      "/** Runs `handler` for every event named `name`, with the argument that event carries. */\n"
      "export function onEvent<K extends keyof Events>(name: K, handler: (data: Events[K]) => void): void {\n"
      "  subscribe(name, (data) => handler(data as Events[K]));\n"
      "}\n";
  return out;
}

void declareEventRecords(page::TsInterfaces& ts) {
  for (const EventRow& e : kTable) e.tsType("", &ts);
}

}  // namespace ls
