/*
 * Carries out calls set up in data: the target is resolved when the call fires, a receiver is
 * picked among its components, and the method runs through the shared method table with at most
 * one argument. A missing target or receiver gives a warning and false; InvokeControlCalls ignores
 * that result, so later calls still run.
 */
#include "platform/controls/control_call.h"
#include "platform/data/component_registry.h"

#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"

namespace ember {

namespace {

void Warn(const Component& sender, const std::string& what) {
  std::string from = sender.gameObject() ? sender.gameObject()->name : std::string("?");
  Debug::LogWarning(std::string(sender.TypeName()) + " on " + from + ": " + what);
}

}  // namespace

bool ControlCall::Invoke(const Component& sender, const MethodArg* value) const {
  GameObject* go = target.Get();
  if (!go) {
    Warn(sender, "the target of " + method + " is gone");
    return false;
  }
  Component* receiver = nullptr;
  // Component order decides when several have the method; a component of the named type that lacks
  // it is passed over and the search goes on.
  for (const auto& c : go->components()) {
    if (!component.empty() && c->TypeName() != component) continue;
    if (ComponentRegistry::Shared().methods().Find(*c, method)) {
      receiver = c.get();
      break;
    }
  }
  if (!receiver) {
    Warn(sender, go->name + " has no " + (component.empty() ? "component" : component) +
                     " with a method " + method);
    return false;
  }
  std::vector<MethodArg> args;
  switch (argument) {
    case CallArgument::None:
      break;
    case CallArgument::String:
      args.emplace_back(stringArgument);
      break;
    case CallArgument::Int:
      args.emplace_back(intArgument);
      break;
    case CallArgument::Float:
      args.emplace_back(floatArgument);
      break;
    case CallArgument::Bool:
      args.emplace_back(boolArgument);
      break;
    case CallArgument::Value:
      // Without a value from the control, as when a button is pressed, the method is invoked with
      // an empty argument list.
      if (value) args.push_back(*value);
      break;
  }
  return ComponentRegistry::Shared().methods().Invoke(*receiver, method, args);
}

void InvokeControlCalls(const std::vector<ControlCall>& calls, const Component& sender,
                        const MethodArg* value) {
  // A call may change the list (a screen rebuilt): the calls of the moment are made.
  std::vector<ControlCall> now = calls;
  for (const ControlCall& call : now) call.Invoke(sender, value);
}

}  // namespace ember
