#pragma once
// What every desktop service shares: recording its calls under its name, and delivering its
// callbacks later, on the main thread, from Poll() (never inside the call that caused them).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/service_event.h"
#include "platform/services/service_log.h"

namespace pp {

class ServiceChannel {
 public:
  ServiceChannel(std::shared_ptr<ServiceLog> log, std::string service)
      : log_(std::move(log)), service_(std::move(service)) {}

  void Record(std::string_view operation, const ServiceJson& args = ServiceJson::object()) {
    log_->Write(service_, operation, args);
  }
  // Queues `callback`; Poll records `operation` with `args` and then runs it.
  void Deliver(std::string operation, ServiceJson args, std::function<void()> callback);
  // Runs what was queued before this call, in order; what those callbacks queue waits for the
  // next Poll.
  void Poll();
  // Records every attach and detach of `event`.
  template <class... Args>
  void Watch(ServiceEvent<Args...>& event) {
    event.SetObserver([this](std::string_view action, std::string_view name, HandlerId id) {
      Record(action, {{"event", name}, {"handler", id}});
    });
  }

 private:
  struct Delivery {
    std::string operation;
    ServiceJson args;
    std::function<void()> callback;
  };
  std::shared_ptr<ServiceLog> log_;
  std::string service_;
  std::vector<Delivery> queue_;
};

}  // namespace pp
