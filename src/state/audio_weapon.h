#pragma once
// A sound for one knife number: the knife thrower picks the first record whose `index` is the
// selected knife.
#include <utility>

#include "platform/components/asset_traits.h"

namespace pp {

struct AudioWeapon {
  int index = 0;
  AudioClipPtr audio;

  AudioWeapon() = default;
  AudioWeapon(int indexInput, AudioClipPtr audioInput)
      : index(indexInput), audio(std::move(audioInput)) {}

  template <class B>
  static void Describe(B& b) {
    b.Field("index", &AudioWeapon::index);
    b.Field("audio", &AudioWeapon::audio);
  }
};

}  // namespace pp
