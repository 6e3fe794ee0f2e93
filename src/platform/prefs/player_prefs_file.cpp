/*
 * Turns settings text into typed values and back, and leaves file access and logging to its
 * callers. ReadPrefsFile rewrites oversized numbers, parses the text, classifies the version and
 * then passes the entries one by one to ReadEntry. Entries that cannot be read are described and
 * dropped in a file of the current version, but in a newer one they stay in the kept JSON. Handing
 * that JSON to PrefsFileText on saving merges the values back into it, so the newer version,
 * fields and entries survive.
 */
#include "platform/prefs/player_prefs_file.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/format/float_chars.h"

namespace ember {
namespace {

using nlohmann::json;

// Deeper files are not settings, and the JSON writer recurses once per level.
constexpr int kMaxDepth = 256;

// Doubles from here on round to infinity as floats; below it they round to at most FLT_MAX.
constexpr double kFloatLimit = 0x1.ffffffp127;

// Keys and values are quoted in the log, cut short when long.
std::string Shown(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  constexpr std::size_t kLongest = 60;
  return text.size() <= kLongest ? text : text.substr(0, kLongest - 3) + "...";
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Steps one cursor through the JSON number grammar and succeeds if it ends at the end of the text.
// For 01 the zero stands alone and the cursor stops before the 1, so the result is false.
bool IsJsonNumber(std::string_view t) {
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    return i > start;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0')
    ++i;
  else if (!digits())
    return false;
  if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

// The power of ten of a JSON number's first significant digit (saturating far out).
long long DecimalExponent(std::string_view t) {
  // Collects the digits without the dot and remembers where the dot stood. For 12.5e3 the digits
  // are 125, point is 2, first is 0 and the exponent is 3, giving 2 - 0 - 1 + 3 = 4, as in 1.25e4.
  // For 0.05 it is 1 - 2 - 1 = -2. The text must already have passed IsJsonNumber.
  std::string mantissa;
  std::size_t i = t[0] == '-' ? 1 : 0, point = 0;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.')
      point = mantissa.size();
    else
      mantissa += t[i];
  }
  if (point == 0 && t.find('.') == std::string_view::npos) point = mantissa.size();
  long long exponent = 0;
  if (i < t.size()) {
    ++i;
    bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size(); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return std::numeric_limits<long long>::min();  // zero
  return static_cast<long long>(point) - static_cast<long long>(first) - 1 + exponent;
}

// The JSON reader refuses a whole file for one number beyond a double's range (1e400). Such a
// number is written as 1e308 instead, which is just as far out of a float's range, so that it
// costs only its own entry. Strings are copied as they are.
std::string TameHugeNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      // An unterminated string, or one ending in a backslash, can push j past the end. It is
      // pulled back here and the text is copied unchanged for the parser to reject.
      j = std::min(j + 1, text.size());
      out.append(text.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '-' || IsDigit(c)) {
      std::size_t j = i;
      while (j < text.size() && (IsDigit(text[j]) ||
                                 std::string_view("+-.eE").find(text[j]) != std::string_view::npos))
        ++j;
      std::string_view token = text.substr(i, j - i);
      double ignored = 0;
      // The sign of the decimal exponent tells too large from too small: 1e400 gives 400 and is
      // replaced, 1e-400 gives -400 and is copied. Malformed tokens are copied as well, so the
      // parser reports them.
      if (IsJsonNumber(token) && ReadDouble(token, ignored) == std::errc::result_out_of_range &&
          DecimalExponent(token) > 0)
        out += token[0] == '-' ? "-1e308" : "1e308";
      else
        out.append(token);
      i = j;
      continue;
    }
    // Checked before parsing starts: level 256 passes and level 257 throws. Brackets inside
    // strings were skipped above and do not count.
    if ((c == '[' || c == '{') && ++depth > kMaxDepth)
      throw PrefsFileError("the file is nested more than " + std::to_string(kMaxDepth) +
                           " levels deep");
    if (c == ']' || c == '}') --depth;
    out += c;
    ++i;
  }
  return out;
}

// Reads one entry into `out`; returns why it cannot be read, or an empty text.
std::string ReadEntry(const json& entry, PrefValue& out) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
    return "has no \"type\" and \"value\"";
  const json& type = entry.at("type");
  const json& value = entry.at("value");
  if (type == "int") {
    if (!value.is_number_integer()) return "the int value is not an integer";
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Non-negative numbers are compared unsigned, because 2^63 and above would turn negative as a
    // signed 64-bit value. 2147483647 passes and 2147483648 is refused.
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() > std::uint64_t{kMax}
            : value.get<std::int64_t>() < kMin || value.get<std::int64_t>() > kMax)
      return "the int value is out of the int range";
    out = static_cast<int>(value.get<std::int64_t>());
    return {};
  }
  if (type == "float") {
    if (value == "NaN" || value == "Infinity" || value == "-Infinity")
      return "the float value is not finite";
    if (!value.is_number()) return "the float value is not a number";
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) >= kFloatLimit)
      return "the float value is out of the float range";
    // A double just above FLT_MAX can still round to it: 3.4028235e38 is below the limit and is
    // clamped to FLT_MAX, because converting it directly is undefined in C++.
    out = static_cast<float>(std::clamp(number, double{-FLT_MAX}, double{FLT_MAX}));
    return {};
  }
  if (type == "string") {
    if (!value.is_string()) return "the string value is not a string";
    out = value.get<std::string>();
    return {};
  }
  return "has the unknown type " + Shown(type);
}

enum class VersionKind { Current, Newer, Bad };

// Compares as double so that 1 and 1.0 mean the same version; 1.5, 0, negative numbers and text
// are Bad. A version of 1e400 arrives as 1e308 and counts as Newer.
VersionKind CheckVersion(const json& root) {
  auto version = root.find("version");
  if (version == root.end()) return VersionKind::Current;  // written before versions were
  double number = 0;
  if (version->is_number_unsigned())
    number = static_cast<double>(version->get<std::uint64_t>());
  else if (version->is_number_integer())
    number = static_cast<double>(version->get<std::int64_t>());
  else if (version->is_number_float() &&
           std::trunc(version->get<double>()) == version->get<double>())
    number = version->get<double>();
  else
    return VersionKind::Bad;
  if (number < 1) return VersionKind::Bad;
  return number > kPrefsFileVersion ? VersionKind::Newer : VersionKind::Current;
}

json EntryJson(const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) return {{"type", "int"}, {"value", *i}};
  // The float must be finite, as IsStorableFloat checks: the JSON writer turns NaN and infinity
  // into null, which ReadEntry would refuse.
  if (const float* f = std::get_if<float>(&value))
    return {{"type", "float"}, {"value", static_cast<double>(*f)}};
  return {{"type", "string"}, {"value", std::get<std::string>(value)}};
}

}  // namespace

bool IsStorableFloat(float value) {
  return std::isfinite(value);
}

PrefsFile ReadPrefsFile(std::string_view text) {
  json root;
  try {
    root = json::parse(TameHugeNumbers(text));
  } catch (const json::exception& e) {
    throw PrefsFileError(e.what());
  }
  if (!root.is_object()) throw PrefsFileError("the file is not a JSON object");
  auto entries = root.find("values");
  const bool readable = entries != root.end() && entries->is_object();

  PrefsFile file;
  const VersionKind version = CheckVersion(root);
  if (version == VersionKind::Newer) {
    file.kind = readable ? PrefsFile::Kind::Newer : PrefsFile::Kind::NewerUnreadable;
    file.version = Shown(root.at("version"));
    if (!readable) return file;
    // Whatever this version cannot read may be a newer kind of entry: it stays as it is.
    file.kept = root;
    // This is a copy, so entries can be erased from it while the loop walks root; erasing from
    // root itself would invalidate the loop's position.
    json& kept = file.kept.at("values");
    for (const auto& [key, entry] : entries->items()) {
      PrefValue value;
      if (ReadEntry(entry, value).empty()) {
        file.values.emplace(key, std::move(value));
        // Each key ends up in one place. If an understood entry also stayed in kept, deleting it
        // from the values would not remove it from the next saved file.
        kept.erase(key);
      } else {
        file.keptKeys.push_back(Shown(key));
      }
    }
    return file;
  }

  if (!readable) throw PrefsFileError("\"values\" is missing or not an object");
  if (version == VersionKind::Bad)
    file.badEntries.push_back("\"version\": " + Shown(root.at("version")) +
                              " is not a version number; read as version 1");
  for (const auto& [key, entry] : entries->items()) {
    PrefValue value;
    std::string problem = ReadEntry(entry, value);
    if (problem.empty())
      file.values.emplace(key, std::move(value));
    else
      file.badEntries.push_back(Shown(key) + ": " + problem);
  }
  return file;
}

// An object in kept serves as the base and its version stays; otherwise a new root gets the
// current version. Entries in values replace those of the same name in kept.
std::string PrefsFileText(const PrefValues& values, const json& kept) {
  json root;
  if (kept.is_object()) {
    root = kept;
    json& entries = root["values"];
    // With no values to add, a missing object would otherwise be written as null, which
    // ReadPrefsFile does not accept as a set of entries.
    if (!entries.is_object()) entries = json::object();
    for (const auto& [key, value] : values) entries[key] = EntryJson(value);
  } else {
    json entries = json::object();
    for (const auto& [key, value] : values) entries[key] = EntryJson(value);
    root = {{"version", kPrefsFileVersion}, {"values", std::move(entries)}};
  }
  // Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace ember
