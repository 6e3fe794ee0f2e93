#pragma once
// The by-name method table: components name some of their member functions so that data (an
// animation event, a button's click list) can call them by name. The program's table belongs to
// its component registry, which hands it to the modules' lists; in a list, next to the
// component (EMBER_METHOD, platform/data/component_registry.h):
//
//   registry.Add<Menus>();
//   EMBER_METHOD(Menus, OnTrigger);   // void Menus::OnTrigger(const std::string&)
//
// A method takes no argument or arguments of the kinds data can hold: text, int, float, bool.
// A call whose arguments do not fit (count or kind) is refused, never guessed; an int is
// accepted for a float parameter, since data files do not tell 2 from 2.0.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ember {

class Component;

// One argument of a by-name call.
using MethodArg = std::variant<std::string, int, float, bool>;

enum class MethodArgKind { String, Int, Float, Bool };

// "string", "int", "float" or "bool", for messages.
std::string_view MethodArgKindName(MethodArgKind kind);
MethodArgKind KindOf(const MethodArg& arg);

struct MethodInfo {
  std::string typeName;  // the component type it was registered for
  std::string name;
  std::vector<MethodArgKind> parameters;
  // Whether a component is of the registered type (or derives from it).
  bool (*accepts)(Component&) = nullptr;
  // Calls the method with arguments already checked against `parameters`.
  std::function<void(Component&, const std::vector<MethodArg>&)> call;

  // Empty when `args` fit the parameters, else why not ("takes (string), got 2 arguments").
  std::string CheckArguments(const std::vector<MethodArg>& args) const;
  // "Type.Name(string)", for messages.
  std::string Signature() const;
};

class MethodTable {
 public:
  MethodTable() = default;
  MethodTable(const MethodTable&) = delete;
  MethodTable& operator=(const MethodTable&) = delete;

  // Keeps the first registration of a type and name; returns false for a repeat.
  bool Register(MethodInfo info);

  // The method registered for exactly this component type name.
  const MethodInfo* Find(std::string_view typeName, std::string_view name,
                         bool ignoreCase = false) const;
  // The method a call on `target` would reach: one registered for its own type first, else
  // one registered for a type it derives from.
  const MethodInfo* Find(Component& target, std::string_view name, bool ignoreCase = false) const;

  // Calls `name` on `target`. False, with a warning in the debug log, when the component has no
  // such method or the arguments do not fit; `error` (when given) receives the reason.
  bool Invoke(Component& target, std::string_view name, const std::vector<MethodArg>& args,
              bool ignoreCase = false, std::string* error = nullptr) const;
  // The same without the warning, for callers that report failures in their own words.
  bool TryInvoke(Component& target, std::string_view name, const std::vector<MethodArg>& args,
                 bool ignoreCase = false, std::string* error = nullptr) const;

  // Whether any component type has a method of this name (for the data check).
  bool AnyNamed(std::string_view name, bool ignoreCase = false) const;
  // Every method registered for a type name, in registration order.
  std::vector<const MethodInfo*> Of(std::string_view typeName) const;

 private:
  // Owned one by one, so that the MethodInfo pointers handed out stay valid as the table grows.
  std::vector<std::unique_ptr<MethodInfo>> methods_;
};

// Equal up to ASCII case ("ontrigger" and "OnTrigger").
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

namespace detail {

template <class A>
constexpr MethodArgKind MethodKindFor() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, std::string>)
    return MethodArgKind::String;
  else if constexpr (std::is_same_v<D, int>)
    return MethodArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return MethodArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>)
    return MethodArgKind::Bool;
  else
    static_assert(sizeof(D) == 0, "a by-name method takes only string, int, float or bool");
}

// The argument as the parameter type; CheckArguments has made sure it fits.
template <class A>
std::remove_cvref_t<A> MethodArgAs(const MethodArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, float>) {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  }
  return std::get<D>(arg);
}

// The member-function pointer type of `Type` for a signature such as void(int).
template <class Type, class Signature>
struct MemberFunction;
template <class Type, class R, class... A>
struct MemberFunction<Type, R(A...)> {
  using Pointer = R (Type::*)(A...);
};

template <class Type, class Owner, class... A, std::size_t... I>
void CallMember(Component& c, void (Owner::*fn)(A...), const std::vector<MethodArg>& args,
                std::index_sequence<I...>) {
  (static_cast<Type&>(c).*fn)(MethodArgAs<A>(args[I])...);
}

template <class Type, class Owner, class... A>
MethodInfo MakeMethodInfo(std::string_view name, void (Owner::*fn)(A...)) {
  static_assert(std::is_base_of_v<Owner, Type>);
  MethodInfo info;
  info.typeName = std::string(Type::kTypeName);
  info.name = std::string(name);
  info.parameters = {MethodKindFor<A>()...};
  info.accepts = [](Component& c) { return dynamic_cast<Type*>(&c) != nullptr; };
  info.call = [fn](Component& c, const std::vector<MethodArg>& args) {
    CallMember<Type>(c, fn, args, std::index_sequence_for<A...>{});
  };
  return info;
}

template <class Type, class Owner, class... A>
MethodInfo MakeMethodInfo(std::string_view name, void (Owner::*fn)(A...) const) {
  static_assert(std::is_base_of_v<Owner, Type>);
  MethodInfo info;
  info.typeName = std::string(Type::kTypeName);
  info.name = std::string(name);
  info.parameters = {MethodKindFor<A>()...};
  info.accepts = [](Component& c) { return dynamic_cast<Type*>(&c) != nullptr; };
  info.call = [fn](Component& c, const std::vector<MethodArg>& args) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (static_cast<const Type&>(c).*fn)(MethodArgAs<A>(args[I])...);
    }
    (std::index_sequence_for<A...>{});
  };
  return info;
}

}  // namespace detail
}  // namespace ember
