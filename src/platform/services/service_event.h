#pragma once
// An event of an outside service that game handlers attach to and detach from by id, as the
// services' own event fields are used (detach, then attach again, keeps one copy attached).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pp {

using HandlerId = int;  // 0 is never issued, so it can mean "not attached"

template <class... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // Told of every attach and detach ("Attach" or "Detach", this event's name, the id).
  using Observer = std::function<void(std::string_view, std::string_view, HandlerId)>;

  explicit ServiceEvent(std::string name) : name_(std::move(name)) {}

  HandlerId Attach(Handler handler) {
    HandlerId id = ++lastId_;
    handlers_.emplace_back(id, std::move(handler));
    if (observer_) observer_("Attach", name_, id);
    return id;
  }
  // An id that is not attached (0 included) changes nothing.
  void Detach(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    if (observer_) observer_("Detach", name_, id);
  }
  // Calls the handlers attached now, in attach order; a handler may attach or detach others.
  void Raise(const Args&... args) const {
    auto handlers = handlers_;
    for (const auto& entry : handlers) entry.second(args...);
  }

  size_t size() const { return handlers_.size(); }
  const std::string& name() const { return name_; }
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  std::string name_;
  std::vector<std::pair<HandlerId, Handler>> handlers_;
  HandlerId lastId_ = 0;
  Observer observer_;
};

}  // namespace pp
