#include "app/dispatcher.h"

#include <nlohmann/json.hpp>

#include "common/shell.h"
#include "common/json_form.h"
#include "common/page_record.h"
#include "common/status.h"

namespace ls {

std::string BoundMethod::invoke(App& app, const nlohmann::json& args) const {
  std::string out;
  encodeCall(app, args, out);
  return out;
}

Dispatcher::Dispatcher(std::vector<BoundMethod> methods, std::vector<DeclareTypes> moreTypes)
    : methods_(std::move(methods)), moreTypes_(std::move(moreTypes)) {}

const BoundMethod* Dispatcher::find(const std::string& name) const {
  for (const auto& m : methods_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

static std::string errorBody(const std::string& text) {
  Json j = Json::object();
  j["error"] = text;
  return toCompactJson(j);
}

CallOutcome Dispatcher::call(App& app, const std::string& name, const std::string& body) const {
  const BoundMethod* m = find(name);
  if (!m) return {404, errorBody("unknown method: " + name)};
  const std::string_view text = body.empty() ? std::string_view("[]") : std::string_view(body);
  if (!jsonNestingWithin(text)) {
    return {400, errorBody("the request body nests deeper than " + std::to_string(kJsonMaxDepth) + " levels")};
  }
  std::optional<JsonTree> parsed = parseJsonTree(text);
  if (!parsed || !parsed->is_array()) {
    return {400, errorBody("the request body must be a JSON array of the arguments of " + name)};
  }
  const JsonTree& args = *parsed;
  if (args.size() != m->paramNames.size()) {
    return {400, errorBody(name + " takes " + std::to_string(m->paramNames.size()) + " argument(s), got " +
                           std::to_string(args.size()))};
  }
  try {
    CallOutcome out;
    out.body = "{\"result\":";
    m->encodeCall(app, args, out.body);
    out.body += '}';
    return out;
  } catch (const ArgumentError& e) {
    return {400, errorBody(e.what())};
  } catch (const UserError& e) {
    return {200, errorBody(e.what())};
  } catch (const ShellError& e) {
    return {200, errorBody(e.what())};
  } catch (const std::exception& e) {
    // An unexpected failure still reaches the page as a rejection with text.
    return {200, errorBody(std::string("内部错误: ") + e.what())};
  }
}

std::string Dispatcher::typescriptBridge() const {
  std::string out =
      "// Generated from the backend's binding table by `lootsmith --print-ts-bridge`; do not edit.\n"
      "import { call } from '../bridge';\n"
      "import type * as T from './types';\n\n";
  for (const auto& m : methods_) {
    std::string params, args;
    for (size_t i = 0; i < m.paramNames.size(); ++i) {
      if (i) {
        params += ", ";
        args += ", ";
      }
      params += m.paramNames[i] + ": " + m.paramTypes[i];
      args += m.paramNames[i];
    }
    out += "export const " + m.name + " = (" + params + "): Promise<" + m.resultType + "> => call('" + m.name +
           "', [" + args + "]);\n";
  }
  return out;
}

std::string Dispatcher::typescriptTypes() const {
  page::TsInterfaces ts;
  for (const auto& m : methods_) m.declareTypes(ts);
  for (DeclareTypes declare : moreTypes_) declare(ts);
  return "// Generated from the backend's record descriptions by `lootsmith --print-ts-types`; do not edit.\n"
         "// The records the page exchanges with the backend, under their JSON keys.\n\n" +
         ts.text;
}

}  // namespace ls
