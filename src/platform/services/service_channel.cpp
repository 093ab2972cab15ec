/*
 * Queues callbacks with their log entries and swaps the queue out before running it, so a callback
 * can call Deliver without disturbing the loop.
 */
#include "platform/services/service_channel.h"

namespace pp {

void ServiceChannel::Deliver(std::string operation, ServiceJson args,
                             std::function<void()> callback) {
  queue_.push_back({std::move(operation), std::move(args), std::move(callback)});
}

void ServiceChannel::Poll() {
  std::vector<Delivery> due;
  due.swap(queue_);
  for (Delivery& delivery : due) {
    Record(delivery.operation, delivery.args);
    if (delivery.callback) delivery.callback();
  }
}

}  // namespace pp
