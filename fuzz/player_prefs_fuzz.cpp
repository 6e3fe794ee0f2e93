// Feeds arbitrary bytes to the settings store as its file, then saves, opens the saved file again
// and compares: every value read the first time reads the same the second time, a saved file
// saves to the same text, no float read is infinite or NaN, nothing crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/player_prefs.h"

#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using ember::PlayerPrefs;

struct Reading {
  bool has = false;
  int i = 0;
  std::uint32_t f = 0;  // the float's bits, so that equal NaNs compare equal
  std::string s;
  bool operator==(const Reading&) const = default;
};

Reading Read(const std::string& key) {
  Reading r;
  r.has = PlayerPrefs::HasKey(key);
  r.i = PlayerPrefs::GetInt(key, -7);
  float f = PlayerPrefs::GetFloat(key, -7.5f);
  if (r.has && !std::isfinite(f)) ember::fuzz::Fail("the float \"" + key + "\" is not finite");
  std::memcpy(&r.f, &f, sizeof f);
  r.s = PlayerPrefs::GetString(key, "(none)");
  return r;
}

// The keys the file names (as far as it parses), and one that is never there.
std::set<std::string> KeysIn(std::string_view text) {
  std::set<std::string> keys = {"highscore"};
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_object())
    if (auto values = doc.find("values"); values != doc.end() && values->is_object())
      for (const auto& [key, value] : values->items()) keys.insert(key);
  return keys;
}

std::vector<Reading> ReadAll(const std::set<std::string>& keys) {
  std::vector<Reading> all;
  for (const std::string& key : keys) all.push_back(Read(key));
  return all;
}

// An empty folder of its own for every input (files set aside by the last one are gone).
fs::path FreshFile() {
  const fs::path& folder = ember::fuzz::ProcessFolder("player-prefs");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  return folder / "settings.json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ember::fuzz::QuietLog(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path file = FreshFile();
  ember::fuzz::WriteFile(file, text);
  const std::set<std::string> keys = KeysIn(text);

  PlayerPrefs::Open(file);
  const std::vector<Reading> first = ReadAll(keys);
  const bool saved = PlayerPrefs::Save() && PlayerPrefs::Flush();
  const std::string savedText = ember::fuzz::ReadFile(file);

  PlayerPrefs::Open(file);
  const std::vector<Reading> second = ReadAll(keys);
  auto it = keys.begin();
  for (std::size_t i = 0; i < first.size(); ++i, ++it)
    if (!(first[i] == second[i]))
      ember::fuzz::Fail("\"" + *it + "\" reads differently after a save and a reopen" +
                        (saved ? "" : " (the save failed)"));

  if (saved && PlayerPrefs::Save() && PlayerPrefs::Flush() &&
      ember::fuzz::ReadFile(file) != savedText)
    ember::fuzz::Fail("a saved file saves to another text");
  PlayerPrefs::Close();
  return 0;
}
