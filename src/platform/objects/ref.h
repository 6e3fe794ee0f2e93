#pragma once
// Ref<T>: a weak handle to an engine object. It reads false (and Get() returns null) once the
// object has been destroyed, which is what the game's "if it still exists" checks rely on.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/objects/object.h"

namespace ember {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : ptr_(p) {   // NOLINT: a raw pointer converts like in the engine we mimic
    if (p) live_ = static_cast<const Object*>(p)->liveness();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const { return live_ && live_->target ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref to a destroyed or missing object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() {
    live_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<ObjectLiveness> live_;
  T* ptr_ = nullptr;
};

}  // namespace ember
