#pragma once
// Material: how a renderer's pixels are made: a tint, a blend mode and a draw queue. The shader
// name is kept for data and tools ("ShadowCaster" marks the material of shadow-only meshes).
#include <memory>
#include <string>
#include <utility>

#include "platform/object.h"
#include "platform/vector.h"

namespace ember {

enum class BlendMode { Alpha, Additive, Multiply };
}  // namespace ember
EMBER_ENUM_NAMES(ember::BlendMode, "Alpha", "Additive", "Multiply");
namespace ember {

class Material final : public Object {
 public:
  Material() = default;
  explicit Material(std::string name, std::string shader = "Sprites/Default")
      : name_(std::move(name)), shader_(std::move(shader)) {}
  // A new material with the same settings (a new object with its own id).
  Material(const Material& other)
      : Object(),
        name_(other.name_),
        shader_(other.shader_),
        color_(other.color_),
        blend_(other.blend_),
        renderQueue_(other.renderQueue_) {}
  Material& operator=(const Material&) = delete;
  static std::unique_ptr<Material> Create(std::string name,
                                          std::string shader = "Sprites/Default") {
    return std::make_unique<Material>(std::move(name), std::move(shader));
  }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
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
    v("name", name_);
    v("shader", shader_);
    v("color", color_);
    v("blendMode", blend_);
    v("renderQueue", renderQueue_);
  }

 private:
  std::string name_;
  std::string shader_ = "Sprites/Default";
  Color color_ = Color::white();
  BlendMode blend_ = BlendMode::Alpha;
  int renderQueue_ = 3000;
};

}  // namespace ember
