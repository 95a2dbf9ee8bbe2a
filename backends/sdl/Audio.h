#pragma once
// The window's sound: an SDL audio device fed by a small mixer. The game
// plays sounds through its scene's audio sources (clip name, pitch, volume,
// loop); once a frame the mixer looks at every source and starts a voice for
// each new Play(), stops the voice of a source that was stopped, and follows
// volume changes. Clips come from the sound book it is handed (the game's
// recipes, see GameLook.h), made on a helper thread when the device opens so
// that the first frame does not wait for them.
//
// Without an audio device (a server, a test machine) Open() fails, the mixer
// stays silent and every call is harmless.
#include <SDL.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backends/sdl/GameLook.h"
#include "engine/Scene.h"

namespace lr {

class AudioMixer {
 public:
  // `sounds` (it must outlive the mixer): the clips by name; null: none.
  explicit AudioMixer(const SoundBook* sounds = nullptr) : sounds_(sounds) {}
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Starts SDL's audio and opens the default device. False (silent) when
  // there is none; Error() says why.
  bool Open();
  bool IsOpen() const { return device_ != 0; }
  const std::string& Error() const { return error_; }

  // Follows the scene's audio sources (call once a frame).
  void Update(const Scene& scene);

  // Mixes `frames` mono samples into `out` (the device callback; tests call
  // it directly).
  void Mix(float* out, int frames);

  // Loads the clips without a device (tests).
  void LoadClips();
  int Voices() const;
  // Plays started since construction.
  long long Started() const { return started_; }

 private:
  struct Voice {
    const std::vector<float>* clip = nullptr;
    const AudioSource* source = nullptr;
    double pos = 0, step = 1;
    float volume = 1;
    bool loop = false;
  };
  struct Seen {
    int plays = 0;
    double startedAt = -1e9;
  };
  static void Callback(void* self, Uint8* stream, int len);
  void MakeAllClips();

  const SoundBook* sounds_ = nullptr;

  SDL_AudioDeviceID device_ = 0;
  bool sdlStarted_ = false;
  std::string error_;
  std::map<std::string, std::vector<float>> clips_;  // fixed once ready_ is set
  std::atomic<bool> ready_{false};
  std::thread maker_;
  std::unordered_map<const AudioSource*, Seen> seen_;
  std::vector<const AudioSource*> sources_;
  size_t objectsSeen_ = 0;
  mutable std::mutex mu_;  // voices_ is shared with the device's thread
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
  long long started_ = 0;
  double rate_ = 22050;
};

}  // namespace lr
