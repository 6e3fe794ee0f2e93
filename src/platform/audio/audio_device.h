#pragma once
// The desktop output: an SDL audio device whose callback runs the voice mixer.
#include <string>

namespace ember {

class VoiceMixer;

class AudioDevice {
 public:
  // Opens the default device, float stereo; check isOpen().
  explicit AudioDevice(VoiceMixer& mixer);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  bool isOpen() const { return device_ != 0; }
  int rate() const { return rate_; }
  const std::string& error() const { return error_; }

 private:
  static void Callback(void* user, unsigned char* stream, int bytes);
  VoiceMixer& mixer_;
  unsigned int device_ = 0;
  int rate_ = 0;
  bool ownsSubsystem_ = false;
  std::string error_;
};

}  // namespace ember
