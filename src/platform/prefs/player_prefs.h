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
  // A float that is not finite (NaN, infinity) is refused with a warning; the key keeps its
  // value. No setting is ever one, and the file could not hold it.
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every value to the file, replacing it atomically. Returns false (and logs an error)
  // when the file could not be written; the values stay in memory either way. Returns false
  // without a word when Open found a file it must not overwrite (it said why then).
  static bool Save();

  // Chooses the file and loads it, dropping the values in memory. An empty path closes the file
  // (memory only). Each problem found is one warning that names the file:
  // - a missing file is an empty store (the first run), and no problem;
  // - entries that cannot be read (a float that is text, not finite or beyond a float's range,
  //   an int with a fraction, an unknown type) are dropped and named; the others are kept, the
  //   original is kept aside as "settings.json.corrupt-N" and the cleaned file written;
  // - a file that is not a settings file at all is moved aside the same way; the store starts
  //   empty;
  // - a file from a newer version is read as far as this version understands it; saving keeps
  //   its version and the entries it does not understand;
  // - a file that exists but cannot be read (no permission, a folder in its place), or that
  //   cannot be kept aside, is left alone: the values live in memory only for this run.
  // The five most recent copies kept aside stay; older ones are removed. Temporary files of
  // saves that were killed are removed once stale (see RemoveStaleTemporaryFiles).
  static void Open(const std::filesystem::path& path);
  static void Close() { Open({}); }
  static const std::filesystem::path& path();
  // Whether Save writes to a file: one is open and may be overwritten.
  static bool SavesToFile();

  // Where the settings live: `settingsOption` (the app's --settings FILE) when given, else
  // $EMBER_SETTINGS, else $XDG_CONFIG_HOME/ember/settings.json, else
  // ~/.config/ember/settings.json. Empty when there is no home folder to fall back on.
  static std::filesystem::path ResolvePath(std::string_view settingsOption = {});
};

}  // namespace ember
