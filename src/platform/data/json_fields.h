#pragma once
// JSON field visitors: read a component's (or a data struct's) saved fields from a JSON object,
// and write them back out. Both walk the same Fields(v) declaration that Instantiate uses to clone.
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/data_error.h"
#include "platform/objects/fields.h"

namespace ember {

// Turns a reference value ({"ref": ...}, {"template": ...}, ...) into the object it names.
// Returns null (after adding an error) when it cannot; `path` is the value's JSON path.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual Object* Resolve(const nlohmann::json& value, RefSlot& slot, const std::string& path,
                          DataErrors& errors) = 0;
};

// Reads the keys of one JSON object into the fields visited. Keys left out keep the field's
// value; a key that names no field is reported by Finish(). `ignoredKeys` are claimed up front
// (e.g. a component's "type").
class JsonReadVisitor final : public FieldVisitor {
 public:
  JsonReadVisitor(const nlohmann::json& object, std::string file, std::string path,
                  RefResolver* refs, DataErrors& errors, std::set<std::string> ignoredKeys = {});

  void Visit(const char* name, bool& v) override;
  void Visit(const char* name, int& v) override;
  void Visit(const char* name, float& v) override;
  void Visit(const char* name, std::string& v) override;
  void Visit(const char* name, Vector2& v) override;
  void Visit(const char* name, Vector3& v) override;
  void Visit(const char* name, Color& v) override;
  void VisitEnum(const char* name, int& v, const EnumInfo& info) override;
  void VisitRef(const char* name, RefSlot& slot) override;
  void VisitList(const char* name, ListSlot& list) override;
  void VisitStruct(const char* name, StructSlot& s) override;

  // Reports every key of the object that no field claimed.
  void Finish();

 private:
  // The value for the field `name` (or the pending list element), null when it is left out.
  const nlohmann::json* Take(const char* name, std::string& path);
  void Error(const std::string& path, std::string message);
  // A number as a float; false (after an error) when it does not fit in one or is not finite.
  bool ReadFloat(const nlohmann::json& value, const std::string& path, float& out);
  bool ReadNumbers(const nlohmann::json& value, const std::string& path, float* out,
                   std::size_t minCount, std::size_t maxCount, const char* what);

  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
  RefResolver* refs_;
  DataErrors& errors_;
  std::set<std::string> claimed_;
  const nlohmann::json* element_ = nullptr;  // set while a list element is visited
  std::string elementPath_;
};

// Writes the visited fields into a JSON object (enums by name where they have names).
// References go through `refWriter`; without one they are written as null.
class JsonWriteVisitor final : public FieldVisitor {
 public:
  using RefWriter = std::function<nlohmann::json(const Object*)>;
  explicit JsonWriteVisitor(nlohmann::json& out, RefWriter refWriter = nullptr);

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int& v) override { Put(name, v); }
  void Visit(const char* name, float& v) override { Put(name, v); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vector2& v) override;
  void Visit(const char* name, Vector3& v) override;
  void Visit(const char* name, Color& v) override;
  void VisitEnum(const char* name, int& v, const EnumInfo& info) override;
  void VisitRef(const char* name, RefSlot& slot) override;
  void VisitList(const char* name, ListSlot& list) override;
  void VisitStruct(const char* name, StructSlot& s) override;

 private:
  void Put(const char* name, nlohmann::json value);

  nlohmann::json& out_;
  RefWriter refWriter_;
  nlohmann::json* element_ = nullptr;  // set while a list element is written
};

// Convenience for anything with Fields(v) (components, data structs).
template <class T>
void ReadJsonFields(T& target, const nlohmann::json& object, const std::string& file,
                    const std::string& path, RefResolver* refs, DataErrors& errors) {
  if (!object.is_object()) {
    errors.Add(file, path, "expected an object, got " + DescribeJson(object));
    return;
  }
  JsonReadVisitor v(object, file, path, refs, errors);
  target.Fields(v);
  v.Finish();
}
template <class T>
nlohmann::json WriteJsonFields(T& source, JsonWriteVisitor::RefWriter refWriter = nullptr) {
  nlohmann::json out = nlohmann::json::object();
  JsonWriteVisitor v(out, std::move(refWriter));
  source.Fields(v);
  return out;
}

}  // namespace ember
