/*
 * Turns bytes into text ids with one running 64-bit hash, for the executable and for the asset
 * folder. Both paths start from kFnvStart, pass their data through Mix piece by piece and finish
 * in Hex, so how the data is split does not affect the result.
 */
#include "app/build_id.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/data/asset_paths.h"

namespace ember::app {
namespace {
namespace fs = std::filesystem;

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

void Mix(std::uint64_t& h, const char* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Where char is signed, a byte of 0x80 or more would otherwise be sign-extended and flip the
    // upper bits too.
    h ^= static_cast<unsigned char>(bytes[i]);
    h *= 0x100000001b3ull;
  }
}

std::string Hex(std::uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string HashOfExecutable() {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  if (!file) return "unknown";
  std::uint64_t h = kFnvStart;
  std::vector<char> buffer(1 << 20);
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually fills only part of the buffer; gcount keeps stale bytes behind it out
    // of the hash.
    Mix(h, buffer.data(), static_cast<std::size_t>(file.gcount()));
  }
  return Hex(h);
}

}  // namespace

std::string AssetsId() {
  const fs::path root = AssetRoot();
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().lexically_relative(root).generic_string();
    if (name.rfind("sounds/", 0) == 0) continue;
    names.push_back(std::move(name));
  }
  // Directory iteration has no specified order, so without sorting the same files could give
  // different ids.
  std::sort(names.begin(), names.end());
  std::uint64_t h = kFnvStart;
  for (const std::string& name : names) {
    Mix(h, name.c_str(), name.size() + 1);  // with its end, so names and bytes do not run on
    std::ifstream file(root / name, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Mix(h, bytes.data(), bytes.size());
  }
  return "fnv1a64:" + Hex(h);
}

const std::string& BuildId() {
  static const std::string kId = "fnv1a64-exe:" + HashOfExecutable();
  return kId;
}

}  // namespace ember::app
