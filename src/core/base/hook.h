#pragma once
// A notification with any number of listeners. A listener subscribes with a function and keeps
// the subscription for as long as it listens: when the subscription goes, the function goes
// with it, so a hook never calls into an object that is gone, whichever of the two goes first.
// Listeners are told in the order they subscribed. A hook and its subscriptions live on one
// thread.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lumika {

// Ends a listener's subscription when it goes (or at reset()).
class HookSubscription {
 public:
  HookSubscription() = default;
  explicit HookSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  HookSubscription(HookSubscription&& other) noexcept
      : cancel_(std::exchange(other.cancel_, {})) {}
  HookSubscription& operator=(HookSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  HookSubscription(const HookSubscription&) = delete;
  HookSubscription& operator=(const HookSubscription&) = delete;
  ~HookSubscription() { reset(); }

  void reset() {
    if (auto cancel = std::exchange(cancel_, {})) cancel();
  }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Hook {
 public:
  using Listener = std::function<void(Args...)>;

  Hook() = default;
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

  [[nodiscard]] HookSubscription subscribe(Listener listener) {
    const int id = ++lastId_;
    entries_->push_back({id, std::make_shared<Listener>(std::move(listener))});
    return HookSubscription([weak = std::weak_ptr<Entries>(entries_), id] {
      if (const auto entries = weak.lock())
        std::erase_if(*entries, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Tells every listener. One that subscribes meanwhile is told next time; one whose
  // subscription ends meanwhile is not told any more.
  void operator()(Args... args) const {
    const Entries now = *entries_;
    for (const Entry& e : now) {
      const bool listening = std::any_of(entries_->begin(), entries_->end(),
                                         [&e](const Entry& x) { return x.id == e.id; });
      if (listening) (*e.listener)(args...);
    }
  }

  bool empty() const { return entries_->empty(); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> listener;
  };
  using Entries = std::vector<Entry>;
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
  int lastId_ = 0;
};

}  // namespace lumika
