#pragma once
// The puzzle as a player-like driver sees it, for a tool that plays levels
// with the game's own core (the content verifier): open a level, run frames,
// close a panel with its button, trace a word box by box with a finger
// through the real touch handlers, and read what the board shows. Nothing
// else of the game manager is reached through it, so such a tool depends on
// this header alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lr {

class Bulmaca {
 public:
  virtual ~Bulmaca() = default;

  // A headless in-memory session of `edition` ("ENG" or "TUR") on the
  // content folder `icerik`, offline, at a fixed clock, brought into the game
  // screen the way a player gets there. Null with `hata` when it does not
  // load or the game screen does not open.
  static std::unique_ptr<Bulmaca> Ac(const std::string& edition, const std::string& icerik, std::string& hata);

  // The level files: whether the game counts them complete, and the line it
  // serves for level `no` of the level sequence.
  virtual bool DosyalarTamamMi() const = 0;
  virtual std::string BolumMetni(int no) const = 0;

  // Puts the board back to a quiet state, then opens level `no` (bonus level
  // `no` when `bonus`), or `satir` as the next level (the game's test line).
  virtual void BolumAc(int no, bool bonus) = 0;
  virtual void SatirAc(const std::string& satir) = 0;

  // Frames and the screen.
  virtual void KareOynat(int n) = 0;
  virtual bool Bekle(const std::function<bool()>& kosul, int enCokKare) = 0;
  virtual bool Gorunur(const std::string& nesne) const = 0;
  virtual bool Bas(const std::string& buton) = 0;
  virtual std::string AcikPaneller() const = 0;  // " panelX panelY" of the panels shown

  // The finger on box `kutu` (0..62, the board's numbering).
  virtual void Dokun(int kutu) = 0;
  virtual void Gir(int kutu) = 0;
  virtual void Birak() = 0;

  // What the board shows.
  virtual bool Durgun() const = 0;  // no box moves or comes into view, no board sequence runs
  virtual bool Oynaniyor() const = 0;  // a level is played (not the menu, an explosion, the level end)
  virtual bool BilgiEkraniMi() const = 0;  // an information screen is over the board
  virtual bool PopupEfektMi() const = 0;   // the pop-up is still coming into view
  virtual const std::vector<std::string>& TumKelimeler() const = 0;
  virtual const std::vector<std::string>& KalanKelimeler() const = 0;
  virtual const std::vector<std::string>& KelimeSorulari() const = 0;
  virtual int YirtikKelimeSayisi() const = 0;       // words torn apart by falling
  virtual bool KendiliginPatlamaVarMi() const = 0;  // an explosion the player did not trace is due
  virtual const std::string& SecilenKutular() const = 0;  // "*03*11..." of the selection
  virtual int KutuDurumu(int kutu) const = 0;       // the box's state number (KutuDurumu)
  virtual bool KutuGorunurMu(int kutu) const = 0;   // shown on screen
  virtual bool KutuAcikMi(int kutu) const = 0;      // still on the board (not exploded)
  virtual bool MaskotYuruyorMu() const = 0;         // a maze's mascot has steps left
};

}  // namespace lr
