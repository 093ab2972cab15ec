#pragma once
// What a gallery picker reports once it has a picture, or cannot get one: the same events,
// through the picker's channel, whichever way the picture was chosen.
#include <string>

#include "platform/image/texture.h"
#include "platform/services/gallery_picker.h"
#include "platform/services/service_channel.h"

namespace pp {

// OnImageSelect, then OnImageLoad, of an upright picture kept at `path`.
void DeliverPickedPicture(IGalleryPicker& picker, ServiceChannel& channel, const std::string& path,
                          const TexturePtr& picture);
void DeliverPickerError(IGalleryPicker& picker, ServiceChannel& channel,
                        const std::string& message);

}  // namespace pp
