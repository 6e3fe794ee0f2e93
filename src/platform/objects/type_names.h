#pragma once
// Readable C++ type names for messages ("GameCamera" rather than a mangled name).
#include <string>
#include <typeinfo>

namespace ember {
std::string ReadableTypeName(const std::type_info& type);
}
