#pragma once
// Multicast notification (the Observer pattern). Listeners are called in subscription order.
// Subscribe returns a Subscription that owns the listener's place: it unsubscribes when it is
// reset, reassigned or destroyed, and does nothing once the event is gone. Keep it as a member of
// whoever listens; a subscription that is discarded unsubscribes at once.
// Subscribing or unsubscribing during a call is safe: a listener added during a call is first
// called by the next call, a listener removed during a call is not called any more. An event
// destroyed by one of its own listeners calls nobody after that listener.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ember {

namespace detail {
// What a subscription needs from its event's listener list, whatever the event's arguments.
class ListenerList {
 public:
  virtual ~ListenerList() = default;
  virtual void Remove(std::uint64_t id) = 0;
  virtual bool Contains(std::uint64_t id) const = 0;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept
      : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      list_ = std::move(other.list_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    // The list is shared with the event only while the event lives, so a dead event is skipped.
    if (std::shared_ptr<detail::ListenerList> list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
  }
  // True while the listener is subscribed: not after Reset, nor once the event is gone or cleared.
  explicit operator bool() const {
    std::shared_ptr<detail::ListenerList> list = list_.lock();
    return list && list->Contains(id_);
  }

 private:
  template <class... Args>
  friend class Event;
  Subscription(std::weak_ptr<detail::ListenerList> list, std::uint64_t id)
      : list_(std::move(list)), id_(id) {}

  std::weak_ptr<detail::ListenerList> list_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // Copying an object never copies who listens to it.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  ~Event() {
    // A call still running holds the list: the listeners after the current one are not called.
    if (list_) list_->entries.clear();
  }

  [[nodiscard]] Subscription Subscribe(Listener listener) {
    if (!list_) list_ = std::make_shared<List>();
    const std::uint64_t id = ++list_->lastId;
    list_->entries.push_back({id, std::move(listener)});
    return Subscription(list_, id);
  }
  void Clear() {
    if (list_) list_->entries.clear();
  }
  bool HasListeners() const { return ListenerCount() != 0; }
  std::size_t ListenerCount() const { return list_ ? list_->entries.size() : 0; }

  // Calls every listener present when the call starts and still subscribed when its turn comes.
  void Invoke(Args... args) {
    if (!list_ || list_->entries.empty()) return;
    // A listener may destroy this event: from here on only the list is used.
    std::shared_ptr<List> list = list_;
    std::vector<Entry> snapshot = list->entries;
    for (auto& entry : snapshot) {
      if (list->Contains(entry.id)) entry.listener(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    std::uint64_t id;
    Listener listener;
  };
  struct List final : detail::ListenerList {
    void Remove(std::uint64_t id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id == id) {
          entries.erase(it);
          return;
        }
      }
    }
    bool Contains(std::uint64_t id) const override {
      for (const Entry& e : entries)
        if (e.id == id) return true;
      return false;
    }
    std::vector<Entry> entries;
    std::uint64_t lastId = 0;
  };
  std::shared_ptr<List> list_;
};

}  // namespace ember
