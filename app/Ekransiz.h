#pragma once
// What scripts, headless runs and scenario tests need of the window without a
// window: the keyboard (keys and typed text reach the game as the window
// delivers them), a finger that touches through the window's hit test (the
// engine's InputRouter over the targets of the scene drawn offscreen), and a
// picture of the scene as the window would draw it.
#include <memory>
#include <string>

namespace lr {

class OyunOturumu;
class SceneObject;

class BetikKlavyesi {
 public:
  explicit BetikKlavyesi(OyunOturumu& oturum);
  ~BetikKlavyesi();
  BetikKlavyesi(const BetikKlavyesi&) = delete;
  BetikKlavyesi& operator=(const BetikKlavyesi&) = delete;

  // Presses and lets go of a key: Escape, Enter, Tab, Backspace, Space, Up,
  // Down, Left, Right. False with `hata` set for an unknown key (or arrows
  // in a build without the window backend).
  bool Tus(const std::string& ad, std::string* hata);
  // Taps the shown input field `alan` and types `metin` into it.
  bool Yaz(const std::string& alan, const std::string& metin, std::string* hata);
  // The field that has the keyboard (null: none).
  SceneObject* Odak() const;

  // The finger: presses at the middle of what the window shows of `o` (its
  // collider, or what a button draws), moves there while pressed, lets go
  // where it is. The hit test decides what is touched, as in the window: a
  // hidden object, or one under a card, is not. False when `o` has no place
  // on the screen now.
  bool Bas(const SceneObject* o);
  bool Gir(const SceneObject* o);
  void Birak();

 private:
  struct Ic;
  std::unique_ptr<Ic> ic_;
};

// Writes a PNG of the scene as a window of w x h pixels shows it now.
bool SahneResmiYaz(OyunOturumu& oturum, const std::string& dosya, int w, int h, std::string* hata);

// The back key: the game's "GeriTus" operation, or a quit when it has none.
void GeriTusu(OyunOturumu& oturum);

}  // namespace lr
