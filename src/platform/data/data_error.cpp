/*
 * Formats data file faults as text: the file, the path inside its JSON, and what is wrong there.
 * JsonPath builds that path one step at a time from the parent's path, and DescribeJson words the
 * value found, for the "got ..." part of a message.
 */
#include "platform/data/data_error.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace ember {

std::string DataError::ToString() const {
  if (path.empty()) return file + ": " + message;
  return file + ": " + path + ": " + message;
}

std::vector<std::string> DataErrors::Lines() const {
  std::vector<std::string> lines;
  for (auto& e : errors_) lines.push_back(e.ToString());
  return lines;
}

void DataErrors::Append(const DataErrors& other) {
  errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

// Escapes as JSON Pointer does, so that a slash inside a key is not taken for a step: key "a/b~c"
// under "/fields" gives "/fields/a~1b~0c".
std::string JsonPath(const std::string& base, std::string_view key) {
  std::string out = base + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JsonPath(const std::string& base, std::size_t index) {
  return base + "/" + std::to_string(index);
}

std::string DescribeJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      if (value.empty()) return "an empty list";
      return value.size() == 1 ? "a list of 1 item"
                               : "a list of " + std::to_string(value.size()) + " items";
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::number_float: {
      // The text form writes infinity and NaN as null; a value made in code may hold them.
      double number = value.get<double>();
      if (std::isnan(number)) return "NaN";
      if (std::isinf(number)) return number > 0 ? "infinity" : "-infinity";
      return value.dump();
    }
    default: {
      // With the replace handler, text that is not valid UTF-8 still gives a message; the default
      // handler would throw.
      std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // 37 bytes plus the three dots make 40, so cut text keeps to the same limit.
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      return text;
    }
  }
}

}  // namespace ember
