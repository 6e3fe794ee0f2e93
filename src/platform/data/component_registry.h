#pragma once
// The component registry: type name -> factory, so that data files can name component types.
// Each module lists what it adds to the data layer in one function, a factory list:
//
//   void RegisterPhysicsComponents(ComponentRegistry& registry) {
//     registry.Add<Rigidbody2D>();
//     registry.Add<BoxCollider2D>();
//   }
//
// A program's RegisterModules calls the lists of the modules it links, in dependency order;
// src/CMakeLists.txt writes it for every program (ember_link_modules). The name is the class name
// given to EMBER_COMPONENT. The registry also holds the program's by-name method table
// (platform/objects/methods.h), which the lists fill with EMBER_METHOD.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/methods.h"

namespace ember {

using ComponentFactory = std::unique_ptr<Component> (*)();

class ComponentRegistry {
 public:
  // The program's registry, filled by the modules' lists when it is first asked for.
  static ComponentRegistry& Shared();

  template <class T>
  void Add() {
    Register(T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }
  // Keeps the first factory for a name; a second registration of the name is remembered in
  // Duplicates() (the data checker reports it) and otherwise ignored.
  bool Register(std::string_view typeName, ComponentFactory factory);
  // Null when no component of that name is registered.
  ComponentFactory Find(std::string_view typeName) const;
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  const std::vector<std::string>& Duplicates() const { return duplicates_; }

  // The methods data may call by name, filled by the same lists.
  MethodTable& methods() { return methods_; }
  const MethodTable& methods() const { return methods_; }

 private:
  std::map<std::string, ComponentFactory, std::less<>> factories_;
  std::vector<std::string> duplicates_;
  MethodTable methods_;
};

// Defined once in every program: calls the list of each module the program links (the lists also
// add the modules' data assets, file loaders and file checks).
void RegisterModules(ComponentRegistry& registry);
// Runs RegisterModules the first time it is called; whatever reads one of those registries calls
// it first, so nothing is registered by static initialisers.
void EnsureModulesRegistered();

}  // namespace ember

// A statement in a module's list, beside the component, naming one of its methods in the list's
// `registry` (the method must not be overloaded; see EMBER_METHOD_AS for one that is):
//   EMBER_METHOD(Toggle, SetIsOn);
#define EMBER_METHOD(Type, Name) \
  registry.methods().Register(::ember::detail::MakeMethodInfo<Type>(#Name, &Type::Name))

// The same for an overloaded method, choosing one overload by its signature:
//   EMBER_METHOD_AS(View, SetVisibility, void(bool));
// One overload per name can be registered.
#define EMBER_METHOD_AS(Type, Name, ...)                                                        \
  registry.methods().Register(::ember::detail::MakeMethodInfo<Type>(                            \
      #Name, static_cast<typename ::ember::detail::MemberFunction<Type, __VA_ARGS__>::Pointer>( \
                 &Type::Name)))
