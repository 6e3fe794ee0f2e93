/*
 * Turns a C++ type into a readable name, or its raw name when demangling fails.
 */
#include "platform/objects/type_names.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ember {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Our own namespaces say nothing to a designer.
  for (std::size_t at; (at = name.find("ember::")) != std::string::npos;) name.erase(at, 7);
  return name;
}

}  // namespace ember
