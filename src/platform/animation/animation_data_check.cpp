// What `ember check` says about clips and controllers beyond what loading them finds: names of
// components, fields, methods, states and triggers that cannot work together.
#include "platform/animation/animation_data_check.h"
#include <nlohmann/json.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/data/data_check.h"
#include "platform/data/json_fields.h"

namespace ember {
namespace {

// The asset's fields without its references: the names are all that is judged here, and the
// loader has already reported every fault of the file itself (a missing clip, a wrong value).
template <class T>
std::unique_ptr<T> ReadNames(const nlohmann::json& doc, const std::string& file,
                             DataErrors& errors) {
  if (!doc.is_object()) return nullptr;
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string() || *type != T::kTypeName) {
    errors.Add(file, type == doc.end() ? "" : "/type",
               "expected the type \"" + std::string(T::kTypeName) + "\" in this folder");
    return nullptr;
  }
  auto asset = std::make_unique<T>();
  auto fields = doc.find("fields");
  if (fields == doc.end() || !fields->is_object()) return asset;
  DataErrors reported;
  JsonReadVisitor reader(*fields, file, "/fields", nullptr, reported);
  try {
    asset->VisitFields(reader);
  } catch (const std::exception&) {  // reported by the loader too
    return nullptr;
  }
  return asset;
}

void CheckClipFile(const nlohmann::json& doc, const std::string& file, DataErrors& errors) {
  if (auto clip = ReadNames<AnimationClip>(doc, file, errors))
    clip->Validate(file, "/fields", errors);
}

void CheckControllerFile(const nlohmann::json& doc, const std::string& file, DataErrors& errors) {
  if (auto controller = ReadNames<AnimatorController>(doc, file, errors))
    controller->Validate(file, "/fields", errors);
}

}  // namespace

void RegisterAnimationChecks() {
  RegisterDataFileCheck("animations", &CheckClipFile);
  RegisterDataFileCheck("animators", &CheckControllerFile);
}
}  // namespace ember
