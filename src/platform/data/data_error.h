#pragma once
// Errors found in data files. Each names the file (relative to the assets folder), the JSON
// path inside it (a JSON pointer such as /objects/3/components/1/Lift) and what was expected.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ember {

struct DataError {
  std::string file;
  std::string path;  // empty for errors about the whole file
  std::string message;
  // "FILE: PATH: MESSAGE", or "FILE: MESSAGE" without a path.
  std::string ToString() const;
};

class DataErrors {
 public:
  void Add(std::string file, std::string path, std::string message) {
    errors_.push_back({std::move(file), std::move(path), std::move(message)});
  }
  bool empty() const { return errors_.empty(); }
  std::size_t size() const { return errors_.size(); }
  const std::vector<DataError>& all() const { return errors_; }
  std::vector<std::string> Lines() const;
  void Append(const DataErrors& other);

 private:
  std::vector<DataError> errors_;
};

// `base` extended by one JSON pointer step (escaping '~' and '/').
std::string JsonPath(const std::string& base, std::string_view key);
std::string JsonPath(const std::string& base, std::size_t index);
// What a value is, for "expected ..., got ..." messages: `"high"`, `3.5`, `an object`.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace ember
