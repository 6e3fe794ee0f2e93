#include "app/build_id.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace ember::app {
namespace {

std::string HashOfExecutable() {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  if (!file) return "unknown";
  std::uint64_t h = 0xcbf29ce484222325ull;
  std::vector<char> buffer(1 << 20);
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize n = file.gcount();
    for (std::streamsize i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
      h *= 0x100000001b3ull;
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace

const std::string& BuildId() {
  static const std::string id = "fnv1a64-exe:" + HashOfExecutable();
  return id;
}

}  // namespace ember::app
