#pragma once
// The one table of operations the page may call, and the generic call path:
// arguments arrive as a JSON array, are decoded to the method's parameter
// types, and the result is encoded in the program's JSON form.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ls {

class App;
namespace page {
struct TsInterfaces;
}

struct BoundMethod {
  std::string name;
  std::vector<std::string> paramNames;
  std::vector<std::string> paramTypes;  // TypeScript types
  std::string resultType;               // TypeScript type
  // Adds the interfaces of the records in the parameter and result types.
  void (*declareTypes)(page::TsInterfaces&) = nullptr;
  // Decodes `args` (a JSON array), calls the method and appends the result
  // as compact JSON text to `out`. Throws ArgumentError for arguments that do
  // not fit; errors of the method itself propagate (UserError carries the
  // page text).
  std::function<void(App&, const nlohmann::json& args, std::string& out)> encodeCall;
  // The same, answering the text alone.
  std::string invoke(App& app, const nlohmann::json& args) const;
};

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The answer to one call, as the HTTP layer sends it.
struct CallOutcome {
  int httpStatus = 200;
  std::string body;  // {"result": …} or {"error": "…"}
};

class Dispatcher {
 public:
  // `moreTypes` add what the page's types hold besides the methods' records:
  // the records that events carry, the rule states.
  using DeclareTypes = void (*)(page::TsInterfaces&);
  explicit Dispatcher(std::vector<BoundMethod> methods, std::vector<DeclareTypes> moreTypes = {});
  const std::vector<BoundMethod>& methods() const { return methods_; }
  const BoundMethod* find(const std::string& name) const;
  // Runs one call: unknown method 404, undecodable arguments 400, a
  // method's own error 200 with {"error": text}.
  CallOutcome call(App& app, const std::string& name, const std::string& body) const;
  // The page's typed wrappers, one per method (generated/backend.ts).
  std::string typescriptBridge() const;
  // The interfaces of every record the methods take or answer, then the
  // further types (generated/types.ts), in the order first met.
  std::string typescriptTypes() const;

 private:
  std::vector<BoundMethod> methods_;
  std::vector<DeclareTypes> moreTypes_;
};

// Every operation of App that the page may call.
const Dispatcher& appDispatcher();

}  // namespace ls
