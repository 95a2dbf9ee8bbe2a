#pragma once
// A game session with the online services' test doubles: the in-memory
// backend service, house videos that fill at once, recording reminders and
// sharing.
#include <memory>
#include <string>

#include "../support/GameFixture.h"
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "services/KayitServisKod.h"
#include "services/ReklamKod.h"
#include "services/Servisler.h"

namespace lr::test {

class ServisOyunu : public Game {
 public:
  explicit ServisOyunu(std::string edition = "ENG") : Game(std::move(edition)) {}
  // Makes the session and installs the doubles (before Boot()).
  CevrimiciServisler& Hazirla() {
    Make();
    servis = SahteServisler(H().Eng(), VarsayilanAyarlar(ayar.edition));
    ServisleriKur(H().Eng(), servis);
    return *servis;
  }
  OyunOturumu& Menu() {
    if (!session) Hazirla();
    session->Boot();
    session->MenuyeKadar();
    return *session;
  }
  SahteSunucu& Sunucu() { return *servis->Sahte(); }
  KayitServisKod& Kayit() { return *O().kayitServis; }
  ReklamKod& Reklam() { return *O().reklamKod; }
  void Kare(int n = 1) { H().RunFrames(n); }
  void Saniye(double s) { H().RunGameSeconds(s); }
  // The text of the balloon the advertising manager shows (position 7: the extra balloon).
  std::string Balon() { return O().goExtraBalon->ActiveInHierarchy() ? O().txExtraBalon->Text().text : ""; }
  void BalonKapat() { O().goExtraBalon->Hide(); O().txExtraBalon->Text().Set(""); }

  std::shared_ptr<CevrimiciServisler> servis;
};

}  // namespace lr::test
