/*
 * Finds component methods by name and calls them with arguments that come from data. Register
 * fills the table; Invoke wraps TryInvoke, which picks an entry with Find, has CheckArguments
 * compare the kinds, and only then runs the stored call. A refusal travels back as text, where an
 * empty string means the arguments fit. Lookups scan the entries in registration order, so that
 * order settles ties.
 */
#include "platform/objects/methods.h"

#include <memory>

#include "platform/engine/debug.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"

namespace ember {

namespace {

std::string ParameterList(const std::vector<MethodArgKind>& kinds) {
  std::string out = "(";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i) out += ", ";
    out += MethodArgKindName(kinds[i]);
  }
  return out + ")";
}

bool NameMatches(std::string_view a, std::string_view b, bool ignoreCase) {
  return ignoreCase ? EqualsIgnoreCase(a, b) : a == b;
}

}  // namespace

std::string_view MethodArgKindName(MethodArgKind kind) {
  switch (kind) {
    case MethodArgKind::String:
      return "string";
    case MethodArgKind::Int:
      return "int";
    case MethodArgKind::Float:
      return "float";
    case MethodArgKind::Bool:
      return "bool";
  }
  return "?";
}

// Relies on MethodArgKind listing its values in the order of the MethodArg alternatives: an int
// has index 1, and Int is 1. Reordering just one of them would mislabel arguments.
MethodArgKind KindOf(const MethodArg& arg) {
  return static_cast<MethodArgKind>(arg.index());
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, whatever the C locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string MethodInfo::CheckArguments(const std::vector<MethodArg>& args) const {
  std::vector<MethodArgKind> given;
  given.reserve(args.size());
  for (const MethodArg& a : args) given.push_back(KindOf(a));
  // The counts are compared first, so the loop never reads past the end of parameters. Given (int)
  // fits (float), but given (float) does not fit (int).
  bool fits = given.size() == parameters.size();
  for (std::size_t i = 0; fits && i < given.size(); ++i)
    fits = given[i] == parameters[i] ||
           (parameters[i] == MethodArgKind::Float && given[i] == MethodArgKind::Int);
  if (fits) return {};
  return Signature() + " cannot take " +
         (given.empty() ? std::string("no arguments") : ParameterList(given));
}

std::string MethodInfo::Signature() const {
  return typeName + "." + name + ParameterList(parameters);
}

// Names are compared with case, so two methods of one type that differ only in case are both kept.
bool MethodTable::Register(MethodInfo info) {
  for (auto& m : methods_)
    if (m->typeName == info.typeName && m->name == info.name) return false;
  methods_.push_back(std::make_unique<MethodInfo>(std::move(info)));
  return true;
}

const MethodInfo* MethodTable::Find(std::string_view typeName, std::string_view name,
                                    bool ignoreCase) const {
  // The first match that differs in case is only remembered, since a later entry may match
  // exactly.
  const MethodInfo* folded = nullptr;
  for (auto& m : methods_) {
    if (m->typeName != typeName) continue;
    if (m->name == name) return m.get();
    if (!folded && ignoreCase && EqualsIgnoreCase(m->name, name)) folded = m.get();
  }
  return folded;
}

const MethodInfo* MethodTable::Find(Component& target, std::string_view name,
                                    bool ignoreCase) const {
  // The target's own type wins even when its match differs in case and a base type has the exact
  // name.
  if (const MethodInfo* own = Find(target.TypeName(), name, ignoreCase)) return own;
  const MethodInfo* exact = nullptr;
  const MethodInfo* folded = nullptr;
  for (auto& m : methods_) {
    // Among base types the first one registered wins, not the nearest. The cheaper name test runs
    // before the type test.
    if (!NameMatches(m->name, name, ignoreCase) || !m->accepts(target)) continue;
    if (m->name == name) {
      exact = m.get();
      break;
    }
    if (!folded) folded = m.get();
  }
  return exact ? exact : folded;  // an exact name wins over one that differs in case
}

bool MethodTable::TryInvoke(Component& target, std::string_view name,
                            const std::vector<MethodArg>& args, bool ignoreCase,
                            std::string* error) const {
  const MethodInfo* method = Find(target, name, ignoreCase);
  // A missing method always yields a non-empty reason, so the call below never goes through a null
  // pointer.
  std::string why = method ? method->CheckArguments(args)
                           : std::string(target.TypeName()) + " has no method " + std::string(name);
  if (why.empty()) {
    method->call(target, args);
    return true;
  }
  if (error) *error = std::move(why);
  return false;
}

bool MethodTable::Invoke(Component& target, std::string_view name,
                         const std::vector<MethodArg>& args, bool ignoreCase,
                         std::string* error) const {
  // Kept locally so the warning has the reason even when the caller passes no error; it is moved
  // out only after logging.
  std::string why;
  if (TryInvoke(target, name, args, ignoreCase, &why)) return true;
  std::string where = target.gameObject() ? " on " + target.gameObject()->name : std::string();
  Debug::LogWarning("Could not call method: " + why + where, &target);
  if (error) *error = std::move(why);
  return false;
}

bool MethodTable::AnyNamed(std::string_view name, bool ignoreCase) const {
  for (auto& m : methods_)
    if (NameMatches(m->name, name, ignoreCase)) return true;
  return false;
}

// Matches the type name exactly, so methods registered for base types are left out, unlike Find on
// a component.
std::vector<const MethodInfo*> MethodTable::Of(std::string_view typeName) const {
  std::vector<const MethodInfo*> out;
  for (auto& m : methods_)
    if (m->typeName == typeName) out.push_back(m.get());
  return out;
}

}  // namespace ember
