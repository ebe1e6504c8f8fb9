#pragma once
// What the page learns of the background task: its progress while it runs,
// how it ended, and the log of the current run, so that a reloaded page (or
// a second tab) shows a running task as running, with its log so far.

#include <string>
#include <vector>

#include "common/page_record.h"

namespace ls {

struct TaskProgress {
  std::string step;   // "步骤 2/3" in a full run; empty for a single step
  std::string label;  // what is being counted: "下载", "爬取", "翻译"
  int done = 0;
  int total = 0;  // 0 while the amount of work is not known yet
};

struct TaskOutcome {
  std::string name;     // the task's name, as the event of its end carries it
  std::string outcome;  // "success", "failed" or "cancelled"; "" before any task ended
  std::string error;    // the first error of a failed task, as the player reads it
};

struct TaskState {
  bool running = false;
  std::string name;  // the running (or last) task
  TaskProgress progress;
  TaskOutcome last;               // how the last task ended
  std::vector<std::string> log;  // the current (or last) run's log lines
};

template <>
struct page::Record<TaskProgress> {
  static constexpr const char* name = "TaskProgress";
  static constexpr const char* doc = "Progress of the running task.";
  static void fields(auto& f) {
    f("step", &TaskProgress::step, "\"步骤 2/3\" in a full run, empty for a single step.");
    f("label", &TaskProgress::label, "What is counted: \"下载\", \"爬取\" or \"翻译\".");
    f("done", &TaskProgress::done);
    f("total", &TaskProgress::total, "0 while the amount of work is unknown.");
  }
};

template <>
struct page::Record<TaskOutcome> {
  static constexpr const char* name = "TaskOutcome";
  static constexpr const char* doc = "How a task ended.";
  static void fields(auto& f) {
    f("name", &TaskOutcome::name);
    f("outcome", &TaskOutcome::outcome, "\"success\", \"failed\" or \"cancelled\"; empty before any task ended.");
    f("error", &TaskOutcome::error, "The first error of a failed task.");
  }
};

template <>
struct page::Record<TaskState> {
  static constexpr const char* name = "TaskState";
  static constexpr const char* doc = "Answer of GetTaskState: the running or last task and its log.";
  static void fields(auto& f) {
    f("running", &TaskState::running);
    f("name", &TaskState::name);
    f("progress", &TaskState::progress);
    f("last", &TaskState::last);
    f("log", &TaskState::log, page::alwaysList, "The current (or last) run's log lines.");
  }
};

}  // namespace ls
