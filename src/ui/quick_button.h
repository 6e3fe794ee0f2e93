#pragma once
// QuickButton: an authoring button that runs something on a target: either a callback (the
// action form) or a method of the target found by name in the method table (the by-name form).
// The states of transitions carry two of them; tools show them and press them.
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/objects/component.h"
#include "platform/objects/methods.h"

namespace ember {

template <class Target>
class QuickButton {
 public:
  using Action = std::function<void(Target&)>;

  explicit QuickButton(Action callback) : action(std::move(callback)), invocation(action) {}

  // Looks the method up on the target's own type when pressed, ignoring case. (Checked in the
  // body, not as a constraint: a state type names its own buttons before it is complete.)
  QuickButton(std::string methodName, std::vector<MethodArg> methodArgs)
      : functionName(std::move(methodName)), functionArgs(std::move(methodArgs)) {
    static_assert(std::derived_from<Target, Component>, "the by-name form needs a component");
    invocation = [name = functionName, args = functionArgs](Target& target) {
      InvokeByName(target, name, args);
    };
  }

  void Invoke(Target& target) const {
    if (invocation) invocation(target);
  }

  std::string functionName;
  std::vector<MethodArg> functionArgs;
  Action action;
  // The form chosen by the constructor. It holds copies, never a pointer to this button, so
  // a copied button (a copied state) works on its own.
  Action invocation;

 private:
  static void InvokeByName(Component& target, const std::string& name,
                           const std::vector<MethodArg>& args) {
    if (!ComponentRegistry::Shared().methods().Find(target, name, true)) {
      Debug::LogError("Unable to resolve method " + name + " from type " +
                      std::string(target.TypeName()));
      return;
    }
    ComponentRegistry::Shared().methods().Invoke(target, name, args, true);
  }
};

}  // namespace ember
