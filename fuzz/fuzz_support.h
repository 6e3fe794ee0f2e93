#pragma once
// What every fuzz target shares: a folder of the process's own for the files it writes (never the
// player's), a quiet log, and the checks that turn a silent fault into a crash the fuzzer sees.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/fields.h"

namespace ember {
class DataAsset;
class GameObject;
}  // namespace ember

namespace ember::fuzz {

// A fresh folder under the system's temporary folder, made on the first call and removed when
// the process exits normally: "<temp>/ember-fuzz-<what>-XXXXXX".
const std::filesystem::path& ProcessFolder(std::string_view what);

// Writes `text` to `file`, making its folder; aborts when it cannot (the target would test
// nothing).
void WriteFile(const std::filesystem::path& file, std::string_view text);
std::string ReadFile(const std::filesystem::path& file);

// Stops the log from echoing every data error to stderr (the fuzzer's output stays readable).
void QuietLog();

// Walks every field (into lists and nested structs, not through references) and aborts, naming
// the field, on the first float that is not finite: a loader that accepted such a value has let
// a bad number through without a data error.
class FiniteCheck final : public NullFieldVisitor {
 public:
  explicit FiniteCheck(std::string where) : where_(std::move(where)) {}

  void Visit(const char* name, float& v) override { Check(name, {v}); }
  void Visit(const char* name, Vector2& v) override { Check(name, {v.x, v.y}); }
  void Visit(const char* name, Vector3& v) override { Check(name, {v.x, v.y, v.z}); }
  void Visit(const char* name, Color& v) override { Check(name, {v.r, v.g, v.b, v.a}); }
  void VisitList(const char* name, ListSlot& list) override;
  void VisitStruct(const char* name, StructSlot& s) override;

 private:
  void Check(const char* name, std::initializer_list<float> values);

  std::string where_;
  std::vector<std::string> path_;
};

void ExpectFiniteFields(DataAsset& asset);
void ExpectFiniteFields(GameObject& root);  // the object, its components and its children

// Aborts with `what` on stderr (libFuzzer keeps the input that got here).
[[noreturn]] void Fail(const std::string& what);

}  // namespace ember::fuzz
