/*
 * Holds typed settings in one in-memory map and moves the whole map to and from a JSON file. Open
 * empties the map, remembers the path and loads the file through FromFileText; the getters and
 * setters then work on memory alone, and Save turns the entire map back into text. A file that
 * fails to parse is renamed out of the way and leaves the store empty. The map and path live in
 * the single object behind State(), which has no lock, so calls from several threads must not
 * overlap.
 */
#include "platform/player_prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "platform/atomic_file.h"
#include "platform/debug.h"

namespace ember {
namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::json;

struct PrefsState {
  std::map<std::string, Value, std::less<>> values;
  std::filesystem::path path;
};

// Built on the first call, so code that runs during static initialization can use the store too.
PrefsState& State() {
  static PrefsState state;
  return state;
}

// Null stands for both a missing key and a value of another type, because std::get_if gives null
// on a mismatch. The pointer leads into the map, so use it before the key is changed or erased.
template <class T>
const T* Find(std::string_view key) {
  auto& values = State().values;
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Store(std::string_view key, Value value) {
  auto& values = State().values;
  auto it = values.find(key);
  if (it == values.end())
    values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

// ---- the file: {"version": 1, "values": {"key": {"type": "int", "value": 3}, ...}} ----
// JSON has no NaN or infinities, so those floats are written as the strings below.

constexpr int kFileVersion = 1;

json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Widening to double is exact, so narrowing on load gives back the same float: 0.1f is written
  // as 0.10000000149011612 and reads as 0.1f again.
  return static_cast<double>(value);
}

float FloatFromJson(const json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  throw std::runtime_error("a float value is not a number");
}

int IntFromJson(const json& value) {
  if (!value.is_number_integer()) throw std::runtime_error("an int value is not an integer");
  // The parser stores non-negative integers as unsigned. They are compared in that form because
  // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      throw std::runtime_error("an int value is out of range");
    return static_cast<int>(u);
  }
  auto i = value.get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    throw std::runtime_error("an int value is out of range");
  return static_cast<int>(i);
}

std::string ToFileText(const std::map<std::string, Value, std::less<>>& values) {
  json entries = json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      entries[key] = {{"type", "int"}, {"value", *i}};
    else if (const float* f = std::get_if<float>(&value))
      entries[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
    else
      entries[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
  }
  json root = {{"version", kFileVersion}, {"values", std::move(entries)}};
  // Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Throws std::exception with a short reason when the text is not a settings file.
std::map<std::string, Value, std::less<>> FromFileText(const std::string& text) {
  json root = json::parse(text);
  if (!root.is_object()) throw std::runtime_error("the file is not a JSON object");
  auto entries = root.find("values");
  if (entries == root.end() || !entries->is_object())
    throw std::runtime_error("\"values\" is missing or not an object");
  // Filled apart from the live store: the first bad entry throws, and none of the entries read
  // before it are used.
  std::map<std::string, Value, std::less<>> values;
  for (const auto& [key, entry] : entries->items()) {
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
      throw std::runtime_error("the entry \"" + key + "\" has no type and value");
    const json& type = entry["type"];
    const json& value = entry["value"];
    if (type == "int")
      values.emplace(key, IntFromJson(value));
    else if (type == "float")
      values.emplace(key, FloatFromJson(value));
    else if (type == "string" && value.is_string())
      values.emplace(key, value.get<std::string>());
    else
      throw std::runtime_error("the entry \"" + key + "\" has a bad type or value");
  }
  return values;
}

// Renaming keeps the unreadable text for inspection and frees the path for the next Save. The
// error_code form of rename reports a failure without throwing, which matters because this runs
// inside Load's catch block.
void MoveAsideCorruptFile(const std::filesystem::path& path, const std::string& reason) {
  std::filesystem::path aside = path;
  aside += ".corrupt";
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Debug::LogWarning("Settings file " + path.string() + " could not be read (" + reason +
                      ") and could not be moved aside (" + ec.message() +
                      "); using the default settings");
    return;
  }
  Debug::LogWarning("Settings file " + path.string() + " could not be read (" + reason +
                    "); moved it to " + aside.string() + " and using the default settings");
}

void Load(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;  // the first run
  // When status itself failed, the type says nothing about the file, so the open below is tried
  // and its errno gives the reason.
  if (!ec && status.type() != std::filesystem::file_type::regular) {
    Debug::LogWarning("Settings file " + path.string() +
                      " is not a regular file; using the default settings");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("Settings file " + path.string() + " could not be opened (" +
                      std::strerror(errno) + "); using the default settings");
    return;
  }
  std::ostringstream text;
  // An empty file gives empty text, which the parser rejects, so it is moved aside like other
  // corrupt files.
  text << in.rdbuf();
  if (in.bad()) {
    Debug::LogWarning("Settings file " + path.string() +
                      " could not be read; using the default settings");
    return;
  }
  try {
    // The assignment happens after the whole text has been read, so a throw leaves the map as Open
    // emptied it.
    State().values = FromFileText(text.str());
  } catch (const std::exception& e) {
    MoveAsideCorruptFile(path, e.what());
  }
}

// An unset variable and an empty one look the same to callers. The null check is needed because a
// std::string cannot be built from a null pointer.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Store(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  // Copies the characters, since the caller's view may not outlive the call.
  Store(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  // Any stored type counts, so this can be true while GetInt still returns its default.
  return State().values.find(key) != State().values.end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& values = State().values;
  if (auto it = values.find(key); it != values.end()) values.erase(it);
}
void PlayerPrefs::DeleteAll() {
  State().values.clear();
}

bool PlayerPrefs::Save() {
  const auto& path = State().path;
  if (path.empty()) return false;  // memory only: nothing was persisted
  std::string error;
  if (WriteFileAtomically(path, ToFileText(State().values), error)) return true;
  Debug::LogError("Could not save settings to " + path.string() + ": " + error +
                  "; the settings are kept in memory");
  return false;
}

void PlayerPrefs::Open(const std::filesystem::path& path) {
  // Must come before Load, which returns early for a missing or unreadable file and counts on an
  // empty map. Close also comes through here, so unsaved values are dropped.
  State().values.clear();
  State().path = path;
  if (path.empty()) return;
  RemoveStaleTemporaryFiles(path);
  Load(path);
}

const std::filesystem::path& PlayerPrefs::path() {
  return State().path;
}

// The first usable source wins. With no option, no EMBER_SETTINGS, XDG_CONFIG_HOME=cfg and
// HOME=/home/user, the relative cfg is passed over and the result is
// /home/user/.config/ember/settings.json.
std::filesystem::path PlayerPrefs::ResolvePath(std::string_view settingsOption) {
  if (!settingsOption.empty()) return std::filesystem::path(settingsOption);
  if (std::string file = Environment("EMBER_SETTINGS"); !file.empty()) return file;
  // A relative XDG_CONFIG_HOME is not valid and is ignored, as the XDG rules ask.
  std::filesystem::path config = Environment("XDG_CONFIG_HOME");
  if (config.empty() || config.is_relative()) {
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    config = home / ".config";
  }
  return config / "ember" / "settings.json";
}

}  // namespace ember
