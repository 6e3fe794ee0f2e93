#pragma once
// Stored settings: a typed key-value store (int, float, string) kept in one JSON file and written
// only when Save is called. Keys are case-sensitive. Each value keeps its type across save and
// load, so an int never comes back as a float. Reading a key as another type than it was stored
// with gives the default, as for a missing key.
//
// The values live in memory, where a read finds a change at once. Save hands all of them to the
// file's writer (prefs_writer.h), which writes them in the background, so that a save never
// stalls a frame; Flush waits for it. What was saved reaches the file when the file is changed
// (Open, Close) and at exit; a web page flushes when it is hidden.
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

  // Stores every value as it is now: the writer replaces the file atomically with them, soon,
  // off the main thread. Returns false without a word when no file is open or Open found one it
  // must not overwrite (it said why then). A write that fails is logged as an error, on the main
  // thread, at the next Save or Flush; the values stay in memory either way.
  static bool Save();
  // Waits until everything saved so far is written. True when the file holds the values of the
  // last Save (or nothing was saved yet); false, with the error logged, when that write failed,
  // and when Save would have returned false.
  static bool Flush();

  // Flushes the file in use, then chooses the file and loads it, dropping the values in memory.
  // An empty path closes the file (memory only). Each problem found is one warning that names the
  // file:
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
