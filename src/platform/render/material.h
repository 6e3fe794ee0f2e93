#pragma once
// Material: how a renderer's pixels are made: a tint, a blend mode and a draw queue. The shader
// name is kept for data and tools ("ShadowCaster" marks the material of shadow-only meshes).
// Materials are data assets: { "type": "Material", "fields": { "blendMode": "Additive" } }.
#include <memory>
#include <string>
#include <utility>

#include "platform/data/data_asset.h"
#include "platform/math/vector.h"

namespace ember {

enum class BlendMode { Alpha, Additive, Multiply };
}  // namespace ember
EMBER_ENUM_NAMES(ember::BlendMode, "Alpha", "Additive", "Multiply");
namespace ember {

class Material final : public DataAsset {
  EMBER_DATA_ASSET(Material)

  Material() = default;
  explicit Material(std::string materialName, std::string shader = "Sprites/Default")
      : shader_(std::move(shader)) {
    name = std::move(materialName);
  }
  // A new material with the same settings (a new object with its own id).
  Material(const Material& other)
      : DataAsset(),
        shader_(other.shader_),
        color_(other.color_),
        blend_(other.blend_),
        renderQueue_(other.renderQueue_) {
    name = other.name;
  }
  Material& operator=(const Material&) = delete;
  static std::unique_ptr<Material> Create(std::string name,
                                          std::string shader = "Sprites/Default") {
    return std::make_unique<Material>(std::move(name), std::move(shader));
  }

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  BlendMode blendMode() const { return blend_; }
  void SetBlendMode(BlendMode b) { blend_ = b; }
  // Lower queues draw first among renderers that sort equal otherwise.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q) { renderQueue_ = q; }

  template <class V>
  void Fields(V& v) {
    v("shader", shader_);
    v("color", color_);
    v("blendMode", blend_);
    v("renderQueue", renderQueue_);
  }

 private:
  std::string shader_ = "Sprites/Default";
  Color color_ = Color::white();
  BlendMode blend_ = BlendMode::Alpha;
  int renderQueue_ = 3000;
};

}  // namespace ember
