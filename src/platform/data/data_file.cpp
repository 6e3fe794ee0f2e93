#include "platform/data/data_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace ember {
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Follows the parser through the document, so that an error can name the JSON path where it
// happened. After a member's value the key is forgotten and an array moves on to its next index:
// an error between values names the container, or the element that was expected.
class ParsePath {
 public:
  bool Event(json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        steps_.push_back({false, 0, {}, false});
        break;
      case json::parse_event_t::array_start:
        steps_.push_back({true, 0, {}, false});
        break;
      case json::parse_event_t::key:
        steps_.back().key = parsed.get<std::string>();
        steps_.back().hasKey = true;
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        steps_.pop_back();
        ValueDone();
        break;
      case json::parse_event_t::value:
        ValueDone();
        break;
    }
    return true;
  }

  std::string Path() const {
    std::string path;
    for (const Step& step : steps_) {
      if (step.array)
        path = JsonPath(path, step.index);
      else if (step.hasKey)
        path = JsonPath(path, step.key);
    }
    return path;
  }

 private:
  struct Step {
    bool array;
    std::size_t index;
    std::string key;
    bool hasKey;
  };
  void ValueDone() {
    if (steps_.empty()) return;
    if (steps_.back().array)
      ++steps_.back().index;
    else
      steps_.back().hasKey = false;
  }
  std::vector<Step> steps_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." minus the tag.
std::string WithoutTag(std::string what) {
  if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  return what;
}

// The number in "number overflow parsing '1e400'".
std::string OverflowingNumber(const std::string& what) {
  auto open = what.find('\'');
  auto close = what.rfind('\'');
  if (open == std::string::npos || close <= open) return "";
  return what.substr(open + 1, close - open - 1);
}

}  // namespace

ParsedDataFile ParseDataText(std::string_view text, std::string name) {
  ParsedDataFile parsed;
  parsed.name = std::move(name);
  ParsePath at;
  // Every error of the JSON library ends here, whatever its kind: besides syntax errors the
  // parser throws out_of_range for a number beyond a double (1e400).
  try {
    parsed.doc = json::parse(
        text.begin(), text.end(),
        [&at](int, json::parse_event_t event, json& value) { return at.Event(event, value); });
  } catch (const json::parse_error& e) {
    parsed.errors.Add(parsed.name, at.Path(), "not valid JSON: " + WithoutTag(e.what()));
  } catch (const json::out_of_range& e) {
    std::string number = OverflowingNumber(e.what());
    if (e.id == 406 && !number.empty())
      parsed.errors.Add(parsed.name, at.Path(), "the number " + number + " is too large to read");
    else
      parsed.errors.Add(parsed.name, at.Path(), "cannot be read: " + WithoutTag(e.what()));
  } catch (const json::exception& e) {
    parsed.errors.Add(parsed.name, at.Path(), "cannot be read: " + WithoutTag(e.what()));
  }
  if (!parsed.errors.empty()) parsed.doc = nullptr;
  return parsed;
}

ParsedDataFile ParseDataFile(const fs::path& file, std::string name) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(file)) {
    ParsedDataFile parsed;
    parsed.name = std::move(name);
    parsed.errors.Add(parsed.name, "", "cannot be read (no such file)");
    return parsed;
  }
  if (size > kMaxFileBytes) {
    ParsedDataFile parsed;
    parsed.name = std::move(name);
    parsed.errors.Add(parsed.name, "", "is larger than 64 MiB");
    return parsed;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    ParsedDataFile parsed;
    parsed.name = std::move(name);
    parsed.errors.Add(parsed.name, "", "cannot be read");
    return parsed;
  }
  return ParseDataText(text, std::move(name));
}

}  // namespace ember
