#pragma once
// A dictionary the data files can hold: the field visitor saves and restores it as two parallel
// lists, `keys` and `values`, where entry i of one belongs with entry i of the other.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ember {

template <class K, class V>
class SerializableDictionary {
 public:
  std::vector<K> keys;
  std::vector<V> values;

  // Right before saving: the lists take the entries, in enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : entries_) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // Right after restoring: the entries are rebuilt from the lists. Lists of different lengths
  // (a type the saver could not write) leave the dictionary empty and throw; a repeated key
  // throws like any duplicate Add.
  void OnAfterDeserialize() {
    entries_.clear();
    if (keys.size() != values.size())
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and value "
                               "types are serializable.");
    for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
  }

  // Saving, loading and cloning all go through here, so the lists are filled before any
  // visitor reads them and the entries rebuilt after any visitor wrote them.
  template <class Visitor>
  void Fields(Visitor& v) {
    OnBeforeSerialize();
    v("keys", keys);
    v("values", values);
    OnAfterDeserialize();
  }

  // The ordinary dictionary operations.
  void Add(const K& key, const V& value) {
    if (!entries_.emplace(key, value).second)
      throw std::invalid_argument("An item with the same key has already been added.");
  }
  V& operator[](const K& key) { return entries_[key]; }
  const V& at(const K& key) const { return entries_.at(key); }
  bool ContainsKey(const K& key) const { return entries_.count(key) != 0; }
  bool TryGetValue(const K& key, V& value) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    value = it->second;
    return true;
  }
  bool Remove(const K& key) { return entries_.erase(key) != 0; }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::map<K, V> entries_;
};

}  // namespace ember
