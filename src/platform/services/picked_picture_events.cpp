/*
 * Queues a picker's outcome on its service channel, so that handlers hear of a picture or an error
 * when the channel is polled.
 */
#include "platform/services/picked_picture_events.h"

namespace pp {
namespace {

// The EXIF orientation of a picture that needs no turning.
constexpr int kUpright = 1;

}  // namespace

void DeliverPickedPicture(IGalleryPicker& picker, ServiceChannel& channel, const std::string& path,
                          const TexturePtr& picture) {
  channel.Deliver(picker.OnImageSelect.name(), {{"path", path}, {"orientation", kUpright}},
                  [&picker, path] { picker.OnImageSelect.Raise(path, kUpright); });
  // The size is read now for the record, so `picture` must not be null. The callback keeps its own
  // copies of the path and picture until Poll, but refers to `picker`, which must still exist
  // then.
  channel.Deliver(picker.OnImageLoad.name(),
                  {{"path", path},
                   {"width", picture->width()},
                   {"height", picture->height()},
                   {"orientation", kUpright}},
                  [&picker, path, picture] { picker.OnImageLoad.Raise(path, picture, kUpright); });
}

void DeliverPickerError(IGalleryPicker& picker, ServiceChannel& channel,
                        const std::string& message) {
  channel.Deliver(picker.OnError.name(), {{"message", message}},
                  [&picker, message] { picker.OnError.Raise(message); });
}

}  // namespace pp
