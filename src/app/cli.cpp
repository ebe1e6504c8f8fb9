/*
 * Reads the argument list once from left to right and fills a CommandLine, whose untouched fields
 * keep their defaults. The first bad argument ends the pass with an error text and no result, and
 * main prints that text together with kUsage. A repeated option takes its last value.
 */
#include "app/cli.h"

#include <charconv>

namespace ls {

// The parser does not read this text, so a new option has to be added both here and in
// parseCommandLine.
const char* const kUsage =
    "Usage: lootsmith [options]\n"
    "\n"
    "Without options, opens the Lootsmith window. Without a display it serves\n"
    "the page instead and prints the address to open in a browser.\n"
    "\n"
    "Options:\n"
    "  --serve               run without a window: print one line with the address\n"
    "                        and its access token, http://127.0.0.1:<port>/?token=<token>,\n"
    "                        then serve until interrupted (SIGINT or SIGTERM)\n"
    "  --port N              listen on port N of 127.0.0.1 (default: any free port)\n"
    "  --workdir DIR         use DIR as the work directory for this run; the\n"
    "                        remembered work directory (settings.json) is not changed\n"
    "  --dialog-answers FILE answer the program's dialogs from the JSON list in FILE,\n"
    "                        in order: a text is the chosen folder or file, a list of\n"
    "                        texts the chosen files, true or false the answer to a\n"
    "                        question, null a cancelled dialog\n"
    "  --overlay             switch the clipboard lookup on at start: item text copied\n"
    "                        in the game (Ctrl+C) brings up its rules\n"
    "  --print-ts-bridge     print the page's TypeScript call wrappers and exit\n"
    "  --print-ts-types      print the TypeScript interfaces of the page's records and exit\n"
    "  --print-ts-events     print the page's typed event subscription and exit\n"
    "  --help                show this text\n";

// Only failing paths write `error`. --help does not end the pass, so "--help --bogus" is still
// refused.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves `i` onto it, so the loop does not read it
    // again as an option. An option that stands last has no next argument and sets the error.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--serve") {
      cl.serve = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--overlay") {
      cl.overlay = true;
    } else if (a == "--print-ts-bridge") {
      cl.printTsBridge = true;
    } else if (a == "--print-ts-types") {
      cl.printTsTypes = true;
    } else if (a == "--print-ts-events") {
      cl.printTsEvents = true;
    } else if (a == "--port") {
      auto v = value("--port");
      if (!v) return std::nullopt;
      int port = -1;
      auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), port);
      // from_chars stops at the first character that is no digit, so comparing `p` with the end
      // refuses "80x", which would otherwise pass as 80. "70000" fits an int but fails the range
      // check, and an empty value sets `ec`. 0 passes and means any free port.
      if (ec != std::errc() || p != v->data() + v->size() || port < 0 || port > 65535) {
        error = "--port needs a number from 0 to 65535";
        return std::nullopt;
      }
      cl.port = port;
    } else if (a == "--workdir") {
      auto v = value("--workdir");
      if (!v) return std::nullopt;
      cl.workDir = *v;
    } else if (a == "--dialog-answers") {
      auto v = value("--dialog-answers");
      if (!v) return std::nullopt;
      cl.dialogAnswers = *v;
    } else {
      // Options are compared as whole strings, so "--port=80" ends here, as does a bare word.
      error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace ls
