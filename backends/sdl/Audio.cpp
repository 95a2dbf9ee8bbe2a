#include "backends/sdl/Audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "backends/sdl/Synth.h"

namespace lr {

namespace {
constexpr size_t kMaxVoices = 24;  // beyond this the oldest voice gives way

std::thread::id gAlsaThread;

// alsa-lib's messages (a machine without a sound card gets eight of them on
// every start) go to the developer log, seen with --verbose, instead of
// standard error. Messages from SDL's audio thread are dropped: the log is
// the main thread's.
void AlsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  (void)file, (void)line, (void)function, (void)err;
  if (std::this_thread::get_id() != gAlsaThread) return;
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  Log(std::string("sound: alsa: ") + buf);
}

// SDL loads alsa-lib itself when it tries the ALSA driver; loading the same
// library first lets its message handler be set. Without alsa-lib there is
// nothing to quiet.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
#ifdef __EMSCRIPTEN__
  return;  // a page has no alsa-lib (and no dlopen)
#endif
  gAlsaThread = std::this_thread::get_id();
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&AlsaMessage);
  // The library stays loaded for the run: SDL uses it and the handler.
}
}  // namespace

AudioMixer::~AudioMixer() {
  if (maker_.joinable()) maker_.join();
  if (device_) SDL_CloseAudioDevice(device_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::MakeAllClips() {
  if (sounds_)
    for (const auto& [name, recipe] : *sounds_) clips_[name] = recipe();
  ready_ = true;
}

void AudioMixer::LoadClips() {
  if (ready_ || maker_.joinable()) return;
  MakeAllClips();
}

bool AudioMixer::Open() {
  if (device_) return true;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = sfx::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 23 ms: a press is heard at once
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    error_ = std::string("no sound device: ") + SDL_GetError();
    return false;
  }
  rate_ = have.freq > 0 ? have.freq : sfx::kSampleRate;
  SDL_PauseAudioDevice(device_, 0);
#ifdef __EMSCRIPTEN__
  // A page has one thread: Update makes the clips, one a frame.
#else
  if (!ready_ && !maker_.joinable())
    maker_ = std::thread([this] { MakeAllClips(); });
#endif
  return true;
}

void AudioMixer::Update(const Scene& scene) {
  const auto& objs = scene.Objects();
  if (objs.size() != objectsSeen_) {  // objects live for the run: the list is made once
    sources_.clear();
    for (auto& o : objs)
      if (o->HasAudio()) sources_.push_back(&o->Audio());
    objectsSeen_ = objs.size();
  }
#ifdef __EMSCRIPTEN__
  if (!ready_ && device_) {
    // The clips in name order, one a frame.
    const size_t total = sounds_ ? sounds_->size() : 0;
    size_t next = clips_.size();
    if (next < total) {
      auto it = std::next(sounds_->begin(), static_cast<std::ptrdiff_t>(next));
      clips_[it->first] = it->second();
    }
    if (clips_.size() >= total) ready_ = true;
  }
#endif
  if (!ready_) return;  // silent until the clips are made (or for good, without them)
  std::lock_guard<std::mutex> lock(mu_);
  for (const AudioSource* a : sources_) {
    Seen& s = seen_[a];
    bool played = a->plays != s.plays;
    // Stop() puts the start far in the past (a looping source would still
    // count as playing then, so the start itself is what tells).
    bool stopped = !played && a->startedAt != s.startedAt && a->startedAt < -1e8;
    s.plays = a->plays;
    s.startedAt = a->startedAt;
    auto mine = [a](const Voice& v) { return v.source == a; };
    if (stopped) std::erase_if(voices_, mine);
    if (played) {
      auto clip = clips_.find(a->clip);
      if (clip == clips_.end() || clip->second.empty()) continue;
      std::erase_if(voices_, mine);  // a source plays one clip at a time, from its start
      if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
      Voice v;
      v.clip = &clip->second;
      v.source = a;
      v.loop = a->loop;
      voices_.push_back(v);
      ++started_;
    }
    for (Voice& v : voices_)
      if (v.source == a) {
        v.volume = std::clamp(a->volume, 0.0f, 1.0f);
        v.step = std::clamp(a->pitch, 0.1f, 4.0f) * sfx::kSampleRate / rate_;
      }
  }
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard<std::mutex> lock(mu_);
  for (Voice& v : voices_) {
    const std::vector<float>& c = *v.clip;
    double n = static_cast<double>(c.size());
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= n - 1) {
        if (!v.loop) {
          v.pos = n;
          break;
        }
        v.pos = std::fmod(v.pos, n - 1);
      }
      size_t k = static_cast<size_t>(v.pos);
      float f = static_cast<float>(v.pos - static_cast<double>(k));
      out[i] += v.volume * (c[k] * (1 - f) + c[k + 1] * f);
      v.pos += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= static_cast<double>(v.clip->size()) - 1; });
  // A soft limiter: many voices at once never clip harshly.
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i] * 0.8f);
}

int AudioMixer::Voices() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(voices_.size());
}

void AudioMixer::Callback(void* self, Uint8* stream, int len) {
  static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

}  // namespace lr
