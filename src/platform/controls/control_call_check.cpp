// What `ember check` says about the calls controls make (onClickCalls, onValueChangedCalls) in
// scenes, templates and resources: a method no component has, one the named component does not
// have, or an argument the method cannot take. Where the call leads is only known when the
// scene runs (the target's components), so a call naming no component is judged by its name.
#include <nlohmann/json.hpp>

#include "platform/data/component_registry.h"
#include "platform/data/data_check.h"
#include "platform/objects/methods.h"

namespace ember {
namespace {

using Json = nlohmann::json;

// The argument a call would pass, as a sample of its kind; false for none.
bool SampleArgument(const Json& call, const std::string& controlType, MethodArg& out) {
  std::string argument = call.value("argument", std::string("None"));
  if (argument == "String")
    out = std::string();
  else if (argument == "Int")
    out = 0;
  else if (argument == "Float" || (argument == "Value" && controlType == "Slider"))
    out = 0.f;
  else if (argument == "Bool" || (argument == "Value" && controlType == "Toggle"))
    out = false;
  else
    return false;
  return true;
}

void CheckCalls(const Json& calls, const std::string& controlType, const std::string& file,
                const std::string& path, DataErrors& errors) {
  if (!calls.is_array()) return;  // the loader reports the wrong kind of value
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Json& call = calls[i];
    std::string at = path + "/" + std::to_string(i);
    if (!call.is_object()) continue;
    std::string method = call.value("method", std::string());
    if (method.empty()) {
      errors.Add(file, at + "/method", "a call needs the name of a method");
      continue;
    }
    std::string component = call.value("component", std::string());
    if (component.empty()) {
      if (!ComponentRegistry::Shared().methods().AnyNamed(method))
        errors.Add(file, at + "/method", "no component has a method " + method);
      continue;
    }
    const MethodInfo* info = ComponentRegistry::Shared().methods().Find(component, method);
    if (!info) {
      std::string message = component;
      message += " has no method ";
      message += method;
      errors.Add(file, at + "/method", message);
      continue;
    }
    std::vector<MethodArg> args;
    MethodArg sample;
    if (SampleArgument(call, controlType, sample)) args.push_back(sample);
    if (std::string why = info->CheckArguments(args); !why.empty())
      errors.Add(file, at + "/argument", why);
  }
}

void Walk(const Json& node, const std::string& file, const std::string& path, DataErrors& errors) {
  if (node.is_object()) {
    std::string type = node.value("type", std::string());
    for (auto it = node.begin(); it != node.end(); ++it) {
      std::string at = path + "/" + it.key();
      if (it.key() == "onClickCalls" || it.key() == "onValueChangedCalls")
        CheckCalls(it.value(), type, file, at, errors);
      else
        Walk(it.value(), file, at, errors);
    }
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i)
      Walk(node[i], file, path + "/" + std::to_string(i), errors);
  }
}

void CheckControlCalls(const Json& doc, const std::string& file, DataErrors& errors) {
  Walk(doc, file, "", errors);
}

}  // namespace

void RegisterControlCallChecks() {
  RegisterDataFileCheck("scenes", &CheckControlCalls);
  RegisterDataFileCheck("templates", &CheckControlCalls);
  RegisterDataFileCheck("resources", &CheckControlCalls);
}
}  // namespace ember
