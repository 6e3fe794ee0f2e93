#pragma once
// Mesh: triangles over a list of vertices in the owner's local space (x, y; z is depth).
// Optional per-vertex normals, texture coordinates and colours. Meshes are assets: mesh filters
// point at them through Ref<Mesh>, and whoever builds a mesh owns it. Mesh files are data
// assets: { "type": "Mesh", "fields": { "vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1,
// 2] } }.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/data_asset.h"
#include "platform/math/vector.h"
#include "platform/render/bounds.h"

namespace ember {

class Mesh final : public DataAsset {
  EMBER_DATA_ASSET(Mesh)

  Mesh() = default;
  explicit Mesh(std::string meshName) { name = std::move(meshName); }
  static std::unique_ptr<Mesh> Create(std::string meshName = "") {
    return std::make_unique<Mesh>(std::move(meshName));
  }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> v) { vertices_ = std::move(v); }
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> c) { colors_ = std::move(c); }
  // Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> t) { triangles_ = std::move(t); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Drops every vertex, attribute and triangle (the name stays).
  void Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
  }
  // Recomputes bounds() from the vertices (an empty box at the origin when there are none).
  void RecalculateBounds() {
    if (vertices_.empty()) {
      bounds_ = Bounds{};
      return;
    }
    bounds_ = Bounds::FromMinMax(vertices_[0], vertices_[0]);
    for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
  }
  const Bounds& bounds() const { return bounds_; }

  template <class V>
  void Fields(V& v) {
    v("vertices", vertices_);
    v("normals", normals_);
    v("uv", uv_);
    v("colors", colors_);
    v("triangles", triangles_);
  }

  // True when every index points at a vertex and the count is a multiple of three.
  bool HasValidTriangles() const {
    if (triangles_.size() % 3 != 0) return false;
    for (int i : triangles_)
      if (i < 0 || i >= vertexCount()) return false;
    return true;
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  Bounds bounds_{};
};

}  // namespace ember
