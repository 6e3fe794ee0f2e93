#pragma once
// Multicast notification (the Observer pattern). Listeners are called in subscription order.
// Subscribing or unsubscribing during a call is safe: a listener added during a call is first
// called by the next call, a listener removed during a call is not called any more.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ember {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = std::uint64_t;

  Event() = default;
  // Copying an object never copies who listens to it.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  Handle Subscribe(Listener listener) {
    Handle h = ++lastHandle_;
    listeners_.push_back({h, std::move(listener)});
    return h;
  }
  void Unsubscribe(Handle h) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->handle == h) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void Clear() { listeners_.clear(); }
  bool HasListeners() const { return !listeners_.empty(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Calls every listener present when the call starts and still subscribed when its turn comes.
  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    std::vector<Entry> snapshot = listeners_;
    for (auto& entry : snapshot) {
      if (IsSubscribed(entry.handle)) entry.listener(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Handle handle;
    Listener listener;
  };
  bool IsSubscribed(Handle h) const {
    for (auto& e : listeners_)
      if (e.handle == h) return true;
    return false;
  }
  std::vector<Entry> listeners_;
  Handle lastHandle_ = 0;
};

}  // namespace ember
