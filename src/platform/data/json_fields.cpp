/*
 * Moves values between a JSON object and the fields a caller visits. When reading, each visit gets
 * its value from Take, checks type and range, then stores it or adds an error, so one pass can
 * report several mistakes and a refused number or string leaves its field as it was. When writing,
 * each visit ends in Put. Lists work alike in both directions: element_ points at the current
 * element, and the next Take or Put uses that instead of a key.
 */
#include "platform/data/json_fields.h"

#include <cmath>
#include <limits>

namespace ember {
using nlohmann::json;

// The JSON object and the error list are held by reference, so both must outlive the visitor.
JsonReadVisitor::JsonReadVisitor(const json& object, std::string file, std::string path,
                                 RefResolver* refs, DataErrors& errors,
                                 std::set<std::string> ignoredKeys)
    : object_(object),
      file_(std::move(file)),
      path_(std::move(path)),
      refs_(refs),
      errors_(errors),
      claimed_(std::move(ignoredKeys)) {}

// A pending list element wins over the key lookup, and `name` is then ignored. `path` is written
// only when a value is returned.
const json* JsonReadVisitor::Take(const char* name, std::string& path) {
  if (element_) {
    const json* value = element_;
    // Used up at once, so a second visit cannot read the same element again.
    element_ = nullptr;
    path = elementPath_;
    return value;
  }
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(name);
  if (it == object_.end()) return nullptr;
  // Claimed before the type is checked: a value of the wrong type gets its own error and is not
  // reported as an unknown field too.
  claimed_.insert(name);
  path = JsonPath(path_, name);
  return &*it;
}

void JsonReadVisitor::Error(const std::string& path, std::string message) {
  errors_.Add(file_, path, std::move(message));
}

// Call this after the last visit, since a field not yet visited would count as unknown.
void JsonReadVisitor::Finish() {
  if (!object_.is_object()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!claimed_.count(it.key())) Error(JsonPath(path_, it.key()), "unknown field");
}

void JsonReadVisitor::Visit(const char* name, bool& v) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (value->is_boolean())
    v = value->get<bool>();
  else
    Error(path, "expected true or false, got " + DescribeJson(*value));
}

void JsonReadVisitor::Visit(const char* name, int& v) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  // True for signed and unsigned integers alike, while 3.0 parses as a float and is refused below.
  // 3000000000 is held as unsigned, exceeds 2147483647 and leaves the field unchanged.
  if (value->is_number_integer()) {
    // Unsigned values above the signed range read as negative through get<long long>.
    bool fits = value->is_number_unsigned()
                    ? value->get<unsigned long long>() <=
                          static_cast<unsigned long long>(std::numeric_limits<int>::max())
                    : value->get<long long>() >= std::numeric_limits<int>::min() &&
                          value->get<long long>() <= std::numeric_limits<int>::max();
    if (fits) {
      v = static_cast<int>(value->get<long long>());
      return;
    }
    Error(path, "expected an integer that fits in 32 bits, got " + DescribeJson(*value));
    return;
  }
  Error(path, "expected an integer, got " + DescribeJson(*value));
}

// The value must already be known to be a number, because get<double> throws on other types. `out`
// is written only on success.
bool JsonReadVisitor::ReadFloat(const json& value, const std::string& path, float& out) {
  // A double beyond the float range would turn into infinity (and a non-finite value poisons
  // every sum it enters): both are refused here rather than found later in the simulation.
  // The bound is a round number just below the largest float.
  constexpr double kMax = 3.4e38;
  // Keeps the cast below within the float range, outside which the conversion is undefined. 1e39
  // is finite as a double but stops at this bound.
  static_assert(kMax <= std::numeric_limits<float>::max());
  double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > kMax) {
    Error(path, "expected a number from -3.4e38 to 3.4e38, got " + DescribeJson(value));
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

void JsonReadVisitor::Visit(const char* name, float& v) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (!value->is_number()) {
    Error(path, "expected a number, got " + DescribeJson(*value));
    return;
  }
  float number;
  if (ReadFloat(*value, path, number)) v = number;
}

void JsonReadVisitor::Visit(const char* name, std::string& v) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (value->is_string())
    v = value->get<std::string>();
  else
    Error(path, "expected a string, got " + DescribeJson(*value));
}

// Checks the shape first, then the range of each number. `out` needs room for maxCount floats;
// entries past the array's length keep what the caller put there. A failure can leave `out` partly
// filled, so callers pass a local array and copy it on success.
bool JsonReadVisitor::ReadNumbers(const json& value, const std::string& path, float* out,
                                  std::size_t minCount, std::size_t maxCount, const char* what) {
  bool ok = value.is_array() && value.size() >= minCount && value.size() <= maxCount;
  if (ok)
    for (auto& n : value) ok = ok && n.is_number();
  if (!ok) {
    Error(path, std::string("expected ") + what + ", got " + DescribeJson(value));
    return false;
  }
  // ReadFloat stands left of the && so that it runs for every number: [1e39, 2e39] gives two
  // errors, at /0 and /1.
  bool inRange = true;
  for (std::size_t i = 0; i < value.size(); ++i)
    inRange = ReadFloat(value[i], JsonPath(path, i), out[i]) && inRange;
  return inRange;
}

void JsonReadVisitor::Visit(const char* name, Vector2& v) {
  std::string path;
  const json* value = Take(name, path);
  float n[2];
  if (value && ReadNumbers(*value, path, n, 2, 2, "[x, y]")) v = {n[0], n[1]};
}

void JsonReadVisitor::Visit(const char* name, Vector3& v) {
  std::string path;
  const json* value = Take(name, path);
  float n[3] = {0, 0, v.z};  // [x, y] keeps z (a scale's z stays 1)
  if (value && ReadNumbers(*value, path, n, 2, 3, "[x, y] or [x, y, z]")) v = {n[0], n[1], n[2]};
}

void JsonReadVisitor::Visit(const char* name, Color& v) {
  std::string path;
  const json* value = Take(name, path);
  // With three numbers alpha becomes 1, whatever it was before: [1, 0, 0] reads as {1, 0, 0, 1}.
  float n[4] = {0, 0, 0, 1};
  if (value && ReadNumbers(*value, path, n, 3, 4, "[r, g, b] or [r, g, b, a]"))
    v = {n[0], n[1], n[2], n[3]};
}

namespace {
// Three names come out as "a", "b" or "c": a comma before the middle one and "or" before the last.
std::string EnumChoices(const EnumInfo& info) {
  std::string out;
  for (int i = 0; i < info.count; ++i) {
    if (i) out += i + 1 == info.count ? " or " : ", ";
    out += std::string("\"") + info.names[i] + "\"";
  }
  return out;
}
}  // namespace

// Accepts a name, matched exactly, or a number. An enum without names (count 0) takes integers
// only.
void JsonReadVisitor::VisitEnum(const char* name, int& v, const EnumInfo& info) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (value->is_string() && info.count > 0) {
    const auto& text = value->get_ref<const std::string&>();
    for (int i = 0; i < info.count; ++i)
      if (text == info.names[i]) {
        v = i;
        return;
      }
    Error(path, "expected one of " + EnumChoices(info) + ", got " + DescribeJson(*value));
    return;
  }
  if (value->is_number_integer()) {
    // Beyond the signed range counts as out of range (positive numbers parse as unsigned).
    bool huge = value->is_number_unsigned() &&
                value->get<unsigned long long>() >
                    static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // 18446744073709551615 would read as -1 through get<long long>; as the largest long long it
    // fails both range tests below.
    long long n = huge ? std::numeric_limits<long long>::max() : value->get<long long>();
    bool named = info.count > 0;
    // With three names 0 to 2 pass and 3 is refused; without names the whole int range passes.
    if (named ? (n >= 0 && n < info.count)
              : (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())) {
      v = static_cast<int>(n);
      return;
    }
    Error(path, "expected a value from 0 to " + std::to_string(info.count - 1) + ", got " +
                    DescribeJson(*value));
    return;
  }
  if (info.count > 0)
    Error(path,
          "expected one of " + EnumChoices(info) + " or its number, got " + DescribeJson(*value));
  else
    Error(path, "expected an integer, got " + DescribeJson(*value));
}

// JSON null clears the slot even without a resolver. A null result from Resolve adds no error
// here, as Resolve has already reported it.
void JsonReadVisitor::VisitRef(const char* name, RefSlot& slot) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (value->is_null()) {
    slot.Set(nullptr);
    return;
  }
  if (!refs_) {
    Error(path, "references cannot be used here");
    return;
  }
  if (Object* target = refs_->Resolve(*value, slot, path, errors_)) slot.Set(target);
}

void JsonReadVisitor::VisitList(const char* name, ListSlot& list) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (!value->is_array()) {
    Error(path, "expected a list, got " + DescribeJson(*value));
    return;
  }
  // The list takes the JSON array's length before its elements are read, so [] empties it. An
  // element that is then refused still has its place.
  list.Resize(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    element_ = &(*value)[i];
    elementPath_ = JsonPath(path, i);
    list.VisitElement(i, *this);
    // Clears an element that nothing took; otherwise the next named field would read it.
    element_ = nullptr;
  }
}

void JsonReadVisitor::VisitStruct(const char* name, StructSlot& s) {
  std::string path;
  const json* value = Take(name, path);
  if (!value) return;
  if (!value->is_object()) {
    Error(path, "expected an object, got " + DescribeJson(*value));
    return;
  }
  // The nested visitor has its own set of claimed keys, so its Finish checks just this object and
  // reports with the full path.
  JsonReadVisitor nested(*value, file_, path, refs_, errors_);
  s.Visit(nested);
  nested.Finish();
}

// ---- writing ----

JsonWriteVisitor::JsonWriteVisitor(json& out, RefWriter refWriter)
    : out_(out), refWriter_(std::move(refWriter)) {}

// Fills the pending element if there is one, else stores under `name`, replacing an earlier value
// of that name.
void JsonWriteVisitor::Put(const char* name, json value) {
  if (element_) {
    *element_ = std::move(value);
    element_ = nullptr;
    return;
  }
  out_[name] = std::move(value);
}

void JsonWriteVisitor::Visit(const char* name, Vector2& v) {
  Put(name, json::array({v.x, v.y}));
}
// Writes all three numbers, so reading them back replaces z too.
void JsonWriteVisitor::Visit(const char* name, Vector3& v) {
  Put(name, json::array({v.x, v.y, v.z}));
}
void JsonWriteVisitor::Visit(const char* name, Color& v) {
  Put(name, json::array({v.r, v.g, v.b, v.a}));
}

// A value without a name is written as a number, as is any value when count is 0.
void JsonWriteVisitor::VisitEnum(const char* name, int& v, const EnumInfo& info) {
  if (v >= 0 && v < info.count)
    Put(name, info.names[v]);
  else
    Put(name, v);
}

void JsonWriteVisitor::VisitRef(const char* name, RefSlot& slot) {
  Object* target = slot.Get();
  Put(name, target && refWriter_ ? refWriter_(target) : json(nullptr));
}

void JsonWriteVisitor::VisitList(const char* name, ListSlot& list) {
  json* destination = element_;  // this list may itself be an element of an outer list
  element_ = nullptr;
  json items = json::array();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    // Starts as null, and stays so if the element's visit writes nothing.
    json item;
    element_ = &item;
    list.VisitElement(i, *this);
    element_ = nullptr;
    items.push_back(std::move(item));
  }
  // Restored so that Put stores an inner list in its outer element: in [[1, 2], [3]] each inner
  // array lands there and not under `name`.
  element_ = destination;
  Put(name, std::move(items));
}

void JsonWriteVisitor::VisitStruct(const char* name, StructSlot& s) {
  json object = json::object();
  // Has no pending element of its own, so the fields go into `object` by key. If this struct is a
  // list element, element_ here stays set until Put.
  JsonWriteVisitor nested(object, refWriter_);
  s.Visit(nested);
  Put(name, std::move(object));
}

}  // namespace ember
