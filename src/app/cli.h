#pragma once
// The program's command line.

#include <optional>
#include <string>
#include <vector>

namespace ls {

struct CommandLine {
  bool serve = false;         // no window: print the address and serve
  int port = 0;               // 0: any free port
  std::string workDir;        // instead of the remembered work directory
  std::string dialogAnswers;  // file with the answers to the dialogs
  bool overlay = false;       // clipboard lookup on from the start
  bool printTsBridge = false;
  bool printTsTypes = false;
  bool printTsEvents = false;
  bool help = false;
};

// Parses argv; returns nothing and sets `error` for a bad command line.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace ls
