#pragma once
// A game session for scenario tests: a fresh data folder, a fixed clock and
// seed, scripted network, and the shipped scene and content. Preferences and
// files can be set up before the creation steps run.
#include <memory>
#include <string>

#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "engine/Files.h"
#include "progress/VeriDosya.h"
#include "../engine/temp_dir.h"

namespace lr::test {

class Game {
 public:
  explicit Game(std::string edition = "ENG") {
    ayar.edition = std::move(edition);
    ayar.dataDir = dir.path();
    ayar.seed = 7;
    ayar.realNetwork = false;
    ayar.fixedTime = MakeLocalTime(2026, 12, 23, 10, 0, 5);
    ayar.bootLater = true;
  }
  // Makes the session without booting it: set preferences, then Boot().
  OyunOturumu& Make() {
    ++sessionNo;
    session = std::make_unique<OyunOturumu>(ayar);
    return *session;
  }
  OyunOturumu& Start() {
    Make();
    session->Boot();
    return *session;
  }
  OyunOturumu& StartToMenu() {
    Start();
    session->MenuyeKadar();
    return *session;
  }
  // Ends the run as the platform would, then forgets the session.
  void Close() {
    if (session) session->Backend().Eng().Quit();
    session.reset();
  }

  OyunYK& O() { return session->Oyun(); }
  Prefs& P() { return session->Backend().Pref(); }
  Headless& H() { return session->Backend(); }
  std::string SaveFile() const { return dir / (ayar.edition == "TUR" ? "hyveri01.json" : "lrveri01.json"); }
  void WriteSave(const Veri& v) { files::WriteAll(SaveFile(), VeriKodla(v)); }
  std::string ErrorLabel() { return O().txYuklemeHata->Text().text; }

  TempDir dir;
  OyunAyarlari ayar;
  std::unique_ptr<OyunOturumu> session;
  int sessionNo = 0;  // counts the sessions made (a new one may reuse the old one's memory)
};

inline Veri VeriAt(int level, int coins) {
  Veri v;
  v.bolum = Gizle(level);
  v.jeton = Gizle(coins);
  return v;
}

}  // namespace lr::test
