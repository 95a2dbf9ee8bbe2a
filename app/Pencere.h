#pragma once
// Playing a game session in a window: the command-line options of the
// window (--window WxH, --fullscreen, --screenshot FILE, --offscreen) and
// the run itself on the SDL2 backend.
#include <functional>
#include <string>
#include <vector>

namespace lr {

class OyunOturumu;
class Scene;
struct WindowOptions;

// Hands the game's look (its pictures and sounds, look/) to a window.
void OyunGorunusuVer(WindowOptions& o);

struct PencereAyarlari {
  int genislik = 0, yukseklik = 0;  // 0: chosen from the display
  bool tamEkran = false;
  std::string ekranGoruntusu;       // a PNG of the last frame
  bool ekransiz = false;            // SDL's dummy video driver: no display needed
};

// True when this build has the window backend.
bool PencereVar();

// Gives a session that will run in the window the desktop's services of the
// window backend: links opened in the browser and SDL's clipboard. They live
// as long as the program. Without the backend nothing changes.
struct OyunAyarlari;
void PencereMasaustu(OyunAyarlari& ayar);


// Reads the window option at argv[i], moving i over its value. Returns
// false when argv[i] is not a window option; `hata` is set when it is one
// but its value is wrong.
bool PencereSecenegiOku(int argc, char** argv, int& i, PencereAyarlari& ayar, std::string& hata);

// The scene's fixed captions carry their Turkish and English texts (DilKod)
// and show the edition's one by themselves, headless and in the window;
// this shows the one of `edition` ("TUR" or else English) on all of them at
// once, for a scene that is already running. Labels the game sets itself are
// left to the game.
void PencereYazilariniCevir(Scene& scene, const std::string& edition);

// Runs the session in a window until it is closed or the game quits, or
// for `kareSayisi` frames when that is >= 0 (with a screenshot and no
// frame count, 120 frames). With a screenshot the frames advance by one
// frame period each, without waiting, so the picture depends only on the
// count. Escape calls the game's "GeriTus" operation when a behaviour has
// one, else closes the window. Returns the exit code (0, or 1 with the
// reason on standard error).
// `herKare`, when given, runs before every frame (the autoplay's finger).
int Pencerede(OyunOturumu& oturum, const PencereAyarlari& ayar, long long kareSayisi,
              const std::function<void()>& herKare = {});

}  // namespace lr
