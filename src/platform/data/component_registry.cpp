#include "platform/data/component_registry.h"

#include <algorithm>
#include <map>

namespace ember {
namespace {
// Function-local statics: registrars in other files may run before this file's globals exist.
std::map<std::string, ComponentFactory, std::less<>>& Factories() {
  static std::map<std::string, ComponentFactory, std::less<>> factories;
  return factories;
}
std::vector<std::string>& DuplicateNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view typeName, ComponentFactory factory) {
  auto& f = Factories();
  if (f.find(typeName) != f.end()) {
    DuplicateNames().emplace_back(typeName);
    return false;
  }
  f.emplace(std::string(typeName), factory);
  return true;
}

ComponentFactory ComponentRegistry::Find(std::string_view typeName) {
  auto& f = Factories();
  auto it = f.find(typeName);
  return it == f.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  ComponentFactory factory = Find(typeName);
  return factory ? factory() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

const std::vector<std::string>& ComponentRegistry::Duplicates() {
  return DuplicateNames();
}

}  // namespace ember
