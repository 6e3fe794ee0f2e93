#pragma once
// The field visitor. Every component (and every plain data struct inside one) declares its
// saved fields once:
//
//   template <class V> void Fields(V& v) { Base::Fields(v); v("Lift", Lift); v("Target", target); }
//
// and that single declaration serves loading from data files, cloning by Instantiate (with
// references remapped into the clone) and validation. A visitor sees each field through the
// virtual hooks below; templates turn lists, nested structs, enums and refs into those hooks.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/ref.h"

namespace ember {

class FieldVisitor;
class Object;

// Names of an enum's values in order, for data files that spell them out.
template <class E>
struct EnumNames {
  static constexpr const char* const* kNames = nullptr;
  static constexpr int kCount = 0;
};
#define EMBER_ENUM_NAMES(Enum, ...)                                     \
  template <>                                                           \
  struct ember::EnumNames<Enum> {                                       \
    static constexpr const char* kValues[] = {__VA_ARGS__};             \
    static constexpr const char* const* kNames = kValues;               \
    static constexpr int kCount = static_cast<int>(std::size(kValues)); \
  }

struct EnumInfo {
  const char* const* names;
  int count;
};

// A Ref<T> field seen without its T.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual Object* Get() const = 0;
  // Returns false (and leaves the ref unchanged) when `o` is not a T.
  virtual bool Set(Object* o) = 0;
  virtual const std::type_info& TargetType() const = 0;
};

// A std::vector<T> field seen without its T.
class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t n) = 0;
  virtual void VisitElement(std::size_t i, FieldVisitor& v) = 0;
  virtual const void* Raw() const = 0;
  virtual void CopyFrom(const void* rawSameType) = 0;
};

// A nested struct with its own Fields().
class StructSlot {
 public:
  virtual ~StructSlot() = default;
  virtual void Visit(FieldVisitor& v) = 0;
  virtual const void* Raw() const = 0;
  virtual void CopyFrom(const void* rawSameType) = 0;
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, bool& v) = 0;
  virtual void Visit(const char* name, int& v) = 0;
  virtual void Visit(const char* name, float& v) = 0;
  virtual void Visit(const char* name, std::string& v) = 0;
  virtual void Visit(const char* name, Vector2& v) = 0;
  virtual void Visit(const char* name, Vector3& v) = 0;
  virtual void Visit(const char* name, Color& v) = 0;
  virtual void VisitEnum(const char* name, int& v, const EnumInfo& info) = 0;
  virtual void VisitRef(const char* name, RefSlot& slot) = 0;
  virtual void VisitList(const char* name, ListSlot& list) = 0;
  virtual void VisitStruct(const char* name, StructSlot& s) = 0;

  template <class T>
  void operator()(const char* name, T& field);
};

namespace detail {

template <class T>
class RefSlotT final : public RefSlot {
 public:
  explicit RefSlotT(Ref<T>& r) : r_(r) {}
  Object* Get() const override { return r_.Get(); }
  bool Set(Object* o) override {
    if (!o) {
      r_ = nullptr;
      return true;
    }
    T* t = dynamic_cast<T*>(o);
    if (!t) return false;
    r_ = t;
    return true;
  }
  const std::type_info& TargetType() const override { return typeid(T); }

 private:
  Ref<T>& r_;
};

template <class T>
class ListSlotT final : public ListSlot {
 public:
  explicit ListSlotT(std::vector<T>& l) : l_(l) {}
  std::size_t Size() const override { return l_.size(); }
  void Resize(std::size_t n) override { l_.resize(n); }
  void VisitElement(std::size_t i, FieldVisitor& v) override {
    if constexpr (std::is_same_v<T, bool>) {
      bool b = l_[i];
      v("", b);
      l_[i] = b;
    } else {
      v("", l_[i]);
    }
  }
  const void* Raw() const override { return &l_; }
  void CopyFrom(const void* raw) override { l_ = *static_cast<const std::vector<T>*>(raw); }

 private:
  std::vector<T>& l_;
};

template <class T>
class StructSlotT final : public StructSlot {
 public:
  explicit StructSlotT(T& s) : s_(s) {}
  void Visit(FieldVisitor& v) override { s_.Fields(v); }
  const void* Raw() const override { return &s_; }
  void CopyFrom(const void* raw) override { s_ = *static_cast<const T*>(raw); }

 private:
  T& s_;
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& field) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
    Visit(name, field);
  } else if constexpr (std::is_enum_v<T>) {
    int v = static_cast<int>(field);
    VisitEnum(name, v, EnumInfo{EnumNames<T>::kNames, EnumNames<T>::kCount});
    field = static_cast<T>(v);
  } else if constexpr (IsRef<T>::value) {
    detail::RefSlotT<typename IsRef<T>::Target> slot(field);
    VisitRef(name, slot);
  } else if constexpr (IsVector<T>::value) {
    detail::ListSlotT<typename IsVector<T>::Element> slot(field);
    VisitList(name, slot);
  } else if constexpr (HasFields<T>) {
    detail::StructSlotT<T> slot(field);
    VisitStruct(name, slot);
  } else {
    static_assert(sizeof(T) == 0, "this field type has no visitor support");
  }
}

// A visitor that does nothing for any field; subclasses override what they care about.
class NullFieldVisitor : public FieldVisitor {
 public:
  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, Vector2&) override {}
  void Visit(const char*, Vector3&) override {}
  void Visit(const char*, Color&) override {}
  void VisitEnum(const char*, int&, const EnumInfo&) override {}
  void VisitRef(const char*, RefSlot&) override {}
  void VisitList(const char*, ListSlot&) override {}
  void VisitStruct(const char*, StructSlot&) override {}
};

}  // namespace ember
