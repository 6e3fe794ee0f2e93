#pragma once
// InsertionOrderedMap: a small map from 32-bit keys to values that is walked in the order the
// keys were first inserted. The fire grid's random draws follow that order, so a run's result
// depends on it; a node-based map walked in key order would change every run's fire.
//
// Entries live in one vector (walked in order, no pointer chasing); an open-addressing index
// (linear probing, power-of-two capacity) finds a key's entry. Keys are never removed one by
// one, only all at once with clear(), which keeps the memory for the next round.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ember {

template <class T>
class InsertionOrderedMap {
 public:
  struct Entry {
    std::int32_t key;
    T value;
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  bool contains(std::int32_t key) const { return Find(key) != kEmpty; }

  // The value under `key`, or null.
  T* find(std::int32_t key) {
    std::uint32_t at = Find(key);
    return at == kEmpty ? nullptr : &entries_[at].value;
  }
  const T* find(std::int32_t key) const {
    std::uint32_t at = Find(key);
    return at == kEmpty ? nullptr : &entries_[at].value;
  }

  // Adds `value` under `key` unless the key is present; true when it was added. References to
  // values stay valid until the next insertion.
  bool insert(std::int32_t key, T value) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Slot(key);; i = (i + 1) & mask) {
      std::uint32_t slot = slots_[i];
      if (slot == kEmpty) {
        slots_[i] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(Entry{key, std::move(value)});
        return true;
      }
      if (entries_[slot].key == key) return false;
    }
  }

  // Forgets every entry; the memory stays for reuse.
  void clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), kEmpty);
  }

  // Walks the entries in insertion order.
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  static constexpr int kFirstCapacityBits = 6;
  static constexpr std::size_t kFirstCapacity = std::size_t{1} << kFirstCapacityBits;

  // Fibonacci hashing: the top bits of the product spread neighbouring keys (a column's 16 rows)
  // over the whole table.
  std::size_t Slot(std::int32_t key) const {
    return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 2654435769u) >> shift_);
  }

  std::uint32_t Find(std::int32_t key) const {
    if (slots_.empty()) return kEmpty;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Slot(key);; i = (i + 1) & mask) {
      std::uint32_t slot = slots_[i];
      if (slot == kEmpty || entries_[slot].key == key) return slot;
    }
  }

  void Grow() {
    std::size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size() * 2;
    shift_ = slots_.empty() ? 32 - kFirstCapacityBits : shift_ - 1;
    slots_.assign(capacity, kEmpty);
    std::size_t mask = capacity - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t i = Slot(entries_[e].key);
      while (slots_[i] != kEmpty) i = (i + 1) & mask;
      slots_[i] = static_cast<std::uint32_t>(e);
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  int shift_ = 32;  // 32 - log2(slot count)
};

}  // namespace ember
