#pragma once
// Designer data assets (text styles, sections, price-table items ...): plain objects with saved
// fields, loaded from JSON files
//
//   { "type": "TextStyle", "fields": { "Size": 32, ... } }
//
// and shared by every component that refers to them. A data asset class starts its body with
// EMBER_DATA_ASSET(Type), declares Fields(v) like a component, and its module's list registers it
// with RegisterDataAsset<Type>() (which also lets Resources::Load and references load it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "platform/data/asset_cache.h"

#include "platform/objects/fields.h"
#include "platform/objects/object.h"

namespace ember {

class DataAsset : public Object {
 public:
  // The file's name without folder and extension ("Title" for data/styles/Title.json).
  std::string name;
  virtual std::string_view TypeName() const = 0;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

using DataAssetFactory = std::unique_ptr<DataAsset> (*)();

class DataAssetRegistry {
 public:
  static bool Register(std::string_view typeName, DataAssetFactory factory);
  static DataAssetFactory Find(std::string_view typeName);
  static std::vector<std::string> Names();
};

// Builds the data asset a parsed data file describes; null (with errors) when it cannot.
// `expected`, when not empty, is the type name the caller wants.
std::unique_ptr<DataAsset> BuildDataAsset(const nlohmann::json& doc, const std::string& file,
                                          std::string_view expected, AssetCache& cache,
                                          DataErrors& errors);

// Reads a data file expecting a `typeName`.
LoadedAsset LoadDataAssetFileAs(const std::filesystem::path& file, const std::string& name,
                                std::string_view typeName, AssetCache& cache, DataErrors& errors);

// The loader behind RegisterDataAsset.
template <class T>
LoadedAsset LoadDataAssetFile(const std::filesystem::path& file, const std::string& name,
                              AssetCache& cache, DataErrors& errors) {
  return LoadDataAssetFileAs(file, name, T::kTypeName, cache, errors);
}

// Called from a module's list (see component_registry.h).
template <class T>
void RegisterDataAsset() {
  DataAssetRegistry::Register(T::kTypeName,
                              []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); });
  AssetLoaders::Register(std::type_index(typeid(T)), {".json"}, &LoadDataAssetFile<T>);
}

}  // namespace ember

#define EMBER_DATA_ASSET(Type)                          \
 public:                                                \
  static constexpr std::string_view kTypeName = #Type;  \
  std::string_view TypeName() const override {          \
    return kTypeName;                                   \
  }                                                     \
  void VisitFields(::ember::FieldVisitor& v) override { \
    this->Fields(v);                                    \
  }
