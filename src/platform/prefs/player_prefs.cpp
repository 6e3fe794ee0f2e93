#include "platform/prefs/player_prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/data/atomic_file.h"
#include "platform/engine/debug.h"
#include "platform/prefs/player_prefs_file.h"
#include "platform/prefs/prefs_writer.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// Copies of bad files kept beside the settings: enough to go back a few corruptions, never
// a folder that fills up.
constexpr int kCopiesKeptAside = 5;

void ReportWriteFailures(const fs::path& path, PrefsWriter& writer) {
  for (const std::string& error : writer.TakeFailures())
    Debug::LogError("Could not save settings to " + path.string() + ": " + error +
                    "; the settings are kept in memory");
}

// nlohmann::json's destructor may allocate, so a struct holding one counts as throwing.
struct PrefsState {  // NOLINT(bugprone-exception-escape)
  // The log is made first, so that it outlives the store: a last write at exit can still fail.
  PrefsState() { Debug::EchoToStderr(); }
  // At exit: what was saved and not yet written goes to the file.
  ~PrefsState() {
    if (!writer) return;
    writer->Flush();
    ReportWriteFailures(path, *writer);
  }
  PrefsState(const PrefsState&) = delete;
  PrefsState& operator=(const PrefsState&) = delete;

  PrefValues values;
  fs::path path;
  // A newer version's file: its version, fields and entries this version does not understand.
  nlohmann::json kept;
  // The file is not this run's to overwrite (it could not be read, or kept aside); Open said so.
  bool saveRefused = false;
  // Made at the first save to the file.
  std::unique_ptr<PrefsWriter> writer;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Waits for the file's writer to write what it was given, and reports what failed.
bool FinishWrites(PrefsState& state) {
  if (!state.writer) return true;
  const bool written = state.writer->Flush();
  ReportWriteFailures(state.path, *state.writer);
  return written;
}

template <class T>
const T* Find(std::string_view key) {
  auto& values = State().values;
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// A key set here replaces one of the same name that a newer version wrote.
void ForgetKept(std::string_view key) {
  nlohmann::json& kept = State().kept;
  if (kept.is_object() && kept.contains("values")) kept["values"].erase(std::string(key));
}

void Store(std::string_view key, PrefValue value) {
  auto& values = State().values;
  auto it = values.find(key);
  if (it == values.end())
    values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  ForgetKept(key);
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "a; b; c", at most ten of them.
std::string Listed(const std::vector<std::string>& items, const char* separator) {
  constexpr std::size_t kShown = 10;
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < kShown; ++i)
    text += (i ? separator : "") + items[i];
  if (items.size() > kShown)
    text += separator + ("and " + std::to_string(items.size() - kShown) + " more");
  return text;
}

struct FileRead {
  enum class Status { Missing, Read, Failed } status = Status::Missing;
  std::string text;
  std::string error;
};

// Reads the whole file. Only a file that is not there is missing: every other failure (no
// permission, a folder or a loop of links in its place, an I/O error) is a failure, so that the
// file is never taken for absent and saved over.
FileRead ReadWholeFile(const fs::path& path) {
  FileRead read;
  // Non-blocking, so that a named pipe in the file's place cannot hang the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return read;
    read.status = FileRead::Status::Failed;
    read.error = std::strerror(errno);
    return read;
  }
  read.status = FileRead::Status::Failed;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    read.error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    read.error = "it is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    read.error = "it is not a regular file";
  } else {
    char buffer[64 * 1024];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read.error = std::strerror(errno);
        break;
      }
      if (n == 0) {
        read.status = FileRead::Status::Read;
        break;
      }
      read.text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return read;
}

constexpr const char* kNotSaved = "nothing is saved over it during this run";

void Refuse(const std::string& warning) {
  State().saveRefused = true;
  Debug::LogWarning(warning);
}

void LoadCurrentFile(const fs::path& path, const std::string& text, PrefsFile file) {
  const std::string name = "Settings file " + path.string();
  State().values = std::move(file.values);
  if (file.badEntries.empty()) return;
  const std::string dropped = Counted(file.badEntries.size(), "bad entry", "bad entries") + " (" +
                              Listed(file.badEntries, "; ") + ")";
  const std::size_t good = State().values.size();
  const std::string kept =
      good == 0 ? "it has no good ones" : "kept the " + Counted(good, "good one", "good ones");
  Result<fs::path> aside = WriteNumberedCopy(path, text, "corrupt", kCopiesKeptAside);
  if (!aside) {
    Refuse(name + " has " + dropped + ", and the original could not be kept aside (" +
           aside.error() + "); using the good ones, and " + kNotSaved);
    return;
  }
  // Written now, so that the next start finds a clean file and says nothing.
  std::string note;
  if (Result<void> cleaned = WriteFileAtomically(path, PrefsFileText(State().values)); !cleaned)
    note = "; the cleaned file could not be written yet (" + cleaned.error() + ")";
  Debug::LogWarning(name + ": dropped " + dropped + (good ? " and " : "; ") + kept +
                    "; the original is kept as " + aside->string() + note);
}

void LoadNewerFile(const fs::path& path, PrefsFile file) {
  const std::string name = "Settings file " + path.string() +
                           " was written by a newer version of the game (version " + file.version +
                           ")";
  if (file.kind == PrefsFile::Kind::NewerUnreadable) {
    Refuse(name + " in a form this version cannot read; using the default settings, and " +
           kNotSaved);
    return;
  }
  State().values = std::move(file.values);
  State().kept = std::move(file.kept);
  const std::vector<std::string>& quoted = file.keptKeys;
  // Nothing is lost when every entry is understood: worth a line, not a warning.
  if (quoted.empty())
    Debug::Log(name + "; it is read in full and keeps its version when saved");
  else
    Debug::LogWarning(name + "; using what this version understands. " +
                      Counted(quoted.size(), "entry", "entries") + " it does not (" +
                      Listed(quoted, ", ") + ") and the version are kept as they are when saving");
}

void Load(const fs::path& path) {
  const std::string name = "Settings file " + path.string();
  FileRead read = ReadWholeFile(path);
  if (read.status == FileRead::Status::Missing) return;  // the first run
  if (read.status == FileRead::Status::Failed) {
    Refuse(name + " cannot be read (" + read.error + "); it is left as it is, " + kNotSaved +
           ", and the settings are kept in memory only");
    return;
  }
  PrefsFile file;
  try {
    file = ReadPrefsFile(read.text);
  } catch (const PrefsFileError& e) {
    Result<fs::path> aside = WriteNumberedCopy(path, read.text, "corrupt", kCopiesKeptAside);
    if (!aside) {
      Refuse(name + " is not a settings file (" + e.what() + ") and could not be kept aside (" +
             aside.error() + "); using the default settings, and " + kNotSaved);
      return;
    }
    std::error_code ignored;  // if it stays, the next save replaces it
    fs::remove(path, ignored);
    Debug::LogWarning(name + " is not a settings file (" + e.what() + "); moved it to " +
                      aside->string() + " and using the default settings");
    return;
  }
  if (file.kind == PrefsFile::Kind::Current)
    LoadCurrentFile(path, read.text, std::move(file));
  else
    LoadNewerFile(path, std::move(file));
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path HomeFolder() {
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
  if (!IsStorableFloat(value)) {
    Debug::LogWarning("Settings: \"" + std::string(key) + "\" was not set to " +
                      (std::isnan(value) ? "NaN"
                       : value > 0       ? "infinity"
                                         : "-infinity") +
                      "; only finite numbers are stored");
    return;
  }
  Store(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return State().values.find(key) != State().values.end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& values = State().values;
  if (auto it = values.find(key); it != values.end()) values.erase(it);
  ForgetKept(key);
}
void PlayerPrefs::DeleteAll() {
  State().values.clear();
  if (State().kept.is_object()) State().kept["values"] = nlohmann::json::object();
}

bool PlayerPrefs::Save() {
  PrefsState& state = State();
  if (state.path.empty()) return false;  // memory only: nothing was persisted
  if (state.saveRefused) return false;   // Open has said why, once
  if (!state.writer)
    state.writer = std::make_unique<PrefsWriter>(state.path);
  else
    ReportWriteFailures(state.path, *state.writer);  // of the writes before this one
  state.writer->Submit({state.values, state.kept});
  return true;
}

bool PlayerPrefs::Flush() {
  PrefsState& state = State();
  return FinishWrites(state) && SavesToFile();
}

void PlayerPrefs::Open(const fs::path& path) {
  PrefsState& state = State();
  // The file left behind gets what was saved to it.
  FinishWrites(state);
  state.writer.reset();
  state.values.clear();
  state.kept = nullptr;
  state.saveRefused = false;
  state.path = path;
  if (path.empty()) return;
  RemoveStaleTemporaryFiles(path);
  Load(path);
}

const fs::path& PlayerPrefs::path() {
  return State().path;
}

bool PlayerPrefs::SavesToFile() {
  return !State().path.empty() && !State().saveRefused;
}

fs::path PlayerPrefs::ResolvePath(std::string_view settingsOption) {
  if (!settingsOption.empty()) return fs::path(settingsOption);
  if (std::string file = Environment("EMBER_SETTINGS"); !file.empty()) return file;
  // A relative XDG_CONFIG_HOME is not valid and is ignored, as the XDG rules ask.
  fs::path config = Environment("XDG_CONFIG_HOME");
  if (config.empty() || config.is_relative()) {
    fs::path home = HomeFolder();
    if (home.empty()) return {};
    config = home / ".config";
  }
  return config / "ember" / "settings.json";
}

}  // namespace ember

#ifdef __EMSCRIPTEN__
// The page calls this when it is hidden or closed (web/page.js), before it stores the settings'
// folder: a change the page has not yet been idle to write is written now.
extern "C" EMSCRIPTEN_KEEPALIVE void EmberFlushSettings() {
  ember::PlayerPrefs::Flush();
}
#endif
