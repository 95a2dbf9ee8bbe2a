// Writes every clip of the game's sounds as a WAV file into a folder,
// to listen to them outside the game: make_sounds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "backends/sdl/Synth.h"
#include "look/Look.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds DIR\n");
    return 2;
  }
  for (const auto& [name, recipe] : lr::look::Sounds()) {
    std::string path = std::string(argv[1]) + "/" + name + ".wav";
    std::vector<uint8_t> wav = lr::sfx::Wav(recipe());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!f) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
