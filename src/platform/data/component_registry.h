#pragma once
// The component registry: type name -> factory, so that data files can name component types.
// Each concrete component registers itself once, in its own .cpp (not in a header):
//
//   EMBER_REGISTER_COMPONENT(FireWall);
//
// Every module is linked as object files (see src/CMakeLists.txt), so these static registrars
// always run before main. The name is the class name given to EMBER_COMPONENT.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/component.h"

namespace ember {

using ComponentFactory = std::unique_ptr<Component> (*)();

class ComponentRegistry {
 public:
  // Keeps the first factory for a name; a second registration of the name is remembered in
  // Duplicates() (the data checker reports it) and otherwise ignored.
  static bool Register(std::string_view typeName, ComponentFactory factory);
  // Null when no component of that name is registered.
  static ComponentFactory Find(std::string_view typeName);
  static std::unique_ptr<Component> Create(std::string_view typeName);
  // Every registered name, sorted.
  static std::vector<std::string> Names();
  static const std::vector<std::string>& Duplicates();
};

}  // namespace ember

#define EMBER_REGISTRY_CONCAT_INNER(a, b) a##b
#define EMBER_REGISTRY_CONCAT(a, b) EMBER_REGISTRY_CONCAT_INNER(a, b)

// Place at namespace scope in the component's .cpp.
#define EMBER_REGISTER_COMPONENT(Type)                                                      \
  namespace {                                                                               \
  [[maybe_unused]] const bool EMBER_REGISTRY_CONCAT(kEmberComponentRegistered_, __LINE__) = \
      ::ember::ComponentRegistry::Register(Type::kTypeName,                                 \
                                           []() -> std::unique_ptr<::ember::Component> {    \
                                             return std::make_unique<Type>();               \
                                           });                                              \
  }                                                                                         \
  static_assert(true, "")
