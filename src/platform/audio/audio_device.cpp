/*
 * Lets SDL's audio thread pull float stereo from the mixer through Callback, and has the
 * destructor undo only the steps of opening that succeeded; the mixer must outlive the device.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include "platform/audio/voice_mixer.h"

namespace ember {

AudioDevice::AudioDevice(VoiceMixer& mixer) : mixer_(mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // ~10 ms: short enough for a click to feel immediate
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error_ = SDL_GetError();
    return;
  }
  rate_ = have.freq;
  // SDL opens a device paused, so the mixer learns the real rate before the first callback.
  mixer_.SetOutputRate(rate_);
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(user);
  // The byte count covers both channels: 4096 bytes at 8 per frame are 512 frames.
  self->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace ember
