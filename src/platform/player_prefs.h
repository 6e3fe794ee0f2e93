#pragma once
// Stored settings: a typed key-value store (int, float, string) kept in one JSON file and written
// only when Save is called. Keys are case-sensitive. Each value keeps its type across save and
// load, so an int never comes back as a float. Reading a key as another type than it was stored
// with gives the default, as for a missing key.
//
// The app opens the file once at start-up:
//   PlayerPrefs::Open(PlayerPrefs::ResolvePath(settingsOption));
// Until a file is open the values live in memory only and Save returns false.
#include <filesystem>
#include <string>
#include <string_view>

namespace ember {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every value to the file, replacing it atomically. Returns false (and logs an error)
  // when the file could not be written; the values stay in memory either way.
  static bool Save();

  // Chooses the file and loads it, dropping the values in memory. A missing file is an empty
  // store. A file that cannot be parsed is moved aside (".corrupt" appended to its name), logged
  // as one warning, and the store starts empty. An empty path closes the file (memory only).
  static void Open(const std::filesystem::path& path);
  static void Close() { Open({}); }
  static const std::filesystem::path& path();

  // Where the settings live: `settingsOption` (the app's --settings FILE) when given, else
  // $EMBER_SETTINGS, else $XDG_CONFIG_HOME/ember/settings.json, else
  // ~/.config/ember/settings.json. Empty when there is no home folder to fall back on.
  static std::filesystem::path ResolvePath(std::string_view settingsOption = {});
};

}  // namespace ember
