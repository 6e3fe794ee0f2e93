/*
 * Fills the program's single component registry once, on first demand, and answers lookups by type
 * name from it. Shared() runs the modules' lists through EnsureModulesRegistered before handing
 * the registry out; Find and Create then only read the map.
 */
#include "platform/data/component_registry.h"

namespace ember {
namespace {
// Passed straight to RegisterModules: going through Shared() there would re-enter the
// initialisation of kRegistered while it is still running.
ComponentRegistry& Filling() {
  static ComponentRegistry registry;
  return registry;
}
}  // namespace

void EnsureModulesRegistered() {
  // Thread-safe once: a background scene load may be the first to ask.
  [[maybe_unused]] static const bool kRegistered = (RegisterModules(Filling()), true);
}

ComponentRegistry& ComponentRegistry::Shared() {
  EnsureModulesRegistered();
  return Filling();
}

bool ComponentRegistry::Register(std::string_view typeName, ComponentFactory factory) {
  if (factories_.find(typeName) != factories_.end()) {
    duplicates_.emplace_back(typeName);
    return false;
  }
  factories_.emplace(std::string(typeName), factory);
  return true;
}

ComponentFactory ComponentRegistry::Find(std::string_view typeName) const {
  auto it = factories_.find(typeName);
  return it == factories_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  ComponentFactory factory = Find(typeName);
  return factory ? factory() : nullptr;
}

}  // namespace ember
