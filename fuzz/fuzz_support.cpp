/*
 * Gives fuzz targets their scratch files and turns a broken expectation into an abort.
 * ProcessFolder makes one temporary folder per process, which WriteFile and ReadFile can then fill
 * and read back. ExpectFiniteFields runs a FiniteCheck over an asset, or over an object tree
 * component by component, and whatever goes wrong ends in Fail.
 */
#include "fuzz_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/data/data_asset.h"
#include "platform/engine/debug.h"
#include "platform/objects/component.h"
#include "platform/objects/fields.h"
#include "platform/objects/game_object.h"
#include "platform/objects/transform.h"

namespace ember::fuzz {
namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  if (!Folder().empty()) fs::remove_all(Folder(), ec);
}

}  // namespace

// Only the first call uses `what`; later calls return the same folder whatever they pass. Folder()
// is first called before atexit registers RemoveFolder, so the static path is still alive when
// RemoveFolder runs.
const fs::path& ProcessFolder(std::string_view what) {
  if (Folder().empty()) {
    std::string pattern =
        (fs::temp_directory_path() / ("ember-fuzz-" + std::string(what) + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) Fail("cannot make a temporary folder at " + pattern);
    Folder() = name.data();
    std::atexit(&RemoveFolder);
  }
  return Folder();
}

void WriteFile(const fs::path& file, std::string_view text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a late write error shows in the test below. A folder that could
  // not be made shows there too, as a failed open.
  out.close();
  if (!out) Fail("cannot write " + file.string());
}

// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void FiniteCheck::VisitList(const char* name, ListSlot& list) {
  for (std::size_t i = 0; i < list.Size(); ++i) {
    // Element 2 of "points" adds "/points/2"; a nameless list inside it adds just "/0", giving
    // "/points/2/0".
    path_.push_back(std::string(*name ? "/" : "") + name + "/" + std::to_string(i));
    list.VisitElement(i, *this);
    path_.pop_back();
  }
}

void FiniteCheck::VisitStruct(const char* name, StructSlot& s) {
  path_.push_back(std::string(*name ? "/" : "") + name);
  s.Visit(*this);
  path_.pop_back();
}

void FiniteCheck::Check(const char* name, std::initializer_list<float> values) {
  for (float v : values) {
    if (std::isfinite(v)) continue;
    std::string path;
    for (const auto& part : path_) path += part;
    if (*name) path += std::string("/") + name;
    Fail(where_ + ": the field " + path + " holds " + std::to_string(v) +
         " and no data error was reported");
  }
}

void QuietLog() {
  Debug::SetEchoToStderr(false);
}

void ExpectFiniteFields(DataAsset& asset) {
  FiniteCheck check(std::string(asset.TypeName()) + " \"" + asset.name + "\"");
  asset.VisitFields(check);
}

void ExpectFiniteFields(GameObject& root) {
  for (const auto& component : root.components()) {
    FiniteCheck check("\"" + root.name + "\" " + std::string(component->TypeName()));
    component->VisitFields(check);
  }
  for (Transform* child : root.transform().children()) ExpectFiniteFields(*child->gameObject());
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  // abort skips the atexit handlers, so the temporary folder stays behind after a failure.
  std::abort();
}

}  // namespace ember::fuzz
