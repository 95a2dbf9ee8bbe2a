// Screen buttons of the menu and the game panel.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/ReklamKod.h"

namespace lr {

void OyunYK::NasilOynanirButon() {
  if (UcanVarMi(true)) return;
  iHileSay = 0;
  goHileGiris->Hide();
  engine->GetScene().FindOrStandIn("btnNasilTamam")->Show();
  goHileBtn->SetActive(oyunModu == OyunModu::Menu);
  if (oyunModu == OyunModu::Menu || (oyunModu == OyunModu::Oyunda && !dokunmaMi)) {
    panelNasilOynanir->SetActive(!panelNasilOynanir->ActiveSelf());
    bilgiEkraniMi = panelNasilOynanir->ActiveSelf();
    SesCal("Düğme");
  }
}

void OyunYK::MarketButon() {
  if (!marketVarMi || UcanVarMi(true)) return;
  if ((oyunModu != OyunModu::Menu && oyunModu != OyunModu::Oyunda) || (oyunModu == OyunModu::Oyunda && dokunmaMi)) {
    panelMarket->Hide();
    return;
  }
  panelMarket->SetActive(!panelMarket->ActiveSelf());
  bilgiEkraniMi = panelMarket->ActiveSelf();
  SesCal("Düğme");
}

void OyunYK::OyunaBasla() {
  oyunModu = OyunModu::Oyunda;
  engine->timeScale = 1;
}

void OyunYK::KelimeListesiButon() {
  if (dokunmaMi || UcanVarMi(false)) return;
  const bool acilacak = !goKelimeListesi->ActiveSelf();
  // Only opening makes the sound; closing is silent.
  if (acilacak) SesCal("Düğme");
  // The fixed step grows it back to full size.
  goKelimeListesi->localScale = {0.01f, 0.01f, 0.01f};
  goKelimeListesi->SetActive(acilacak);
}

void OyunYK::BedavaJeton() {
  if (UcanVarMi(false)) return;
  if (oyunModu == OyunModu::Menu || (oyunModu == OyunModu::Oyunda && hareketliKutuSayisi <= 0 && !dokunmaMi)) {
    SesCal("Düğme");
    OdulReklamIste(0);
  }
  goKelimeListesi->Hide();
}

void OyunYK::KapatButon() {
  if (UcanVarMi(true)) return;
  engine->RequestQuit();
}

void OyunYK::OdulReklamIste(int tur) {
  // The advertising manager takes the request by name, so the menus do not
  // depend on how the ad networks are wired.
  const std::string odul = std::to_string(tur);
  // A null manager and a CallOp that returns false end alike, in the log line alone.
  if (!reklamKod || !reklamKod->CallOp("OdulReklamGoster", odul))
    Log("OdulReklamGoster: no advertising manager for reward kind " + odul);
}

}  // namespace lr

namespace lr {

namespace {
bool Icerir(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }
// The first-time question, in its mended wording or as earlier builds wrote it.
bool IlkDefaMi(const std::string& s) { return Icerir(s, "ilk defa") || Icerir(s, "İlk Defa"); }
constexpr const char* kAtlamaSorusu1 =
    "Daha önce oynadığınız için ilk bölümler size kolay gelebilir!\n\nİlerleyen bölümlere atlamak ister misiniz?";
constexpr const char* kAtlamaSorusu2 =
    "İlerleyen bölümlere atlamak ister misiniz?\n\nAma unutmayın, atladığınız bölümlere geri dönemezsiniz!";
}  // namespace

void OyunYK::KarsilamaKapat() {
  panelKarsilama->Hide();
  bilgiEkraniMi = false;
}

// The welcome question: the text shown decides what each answer does.
void OyunYK::KarsilamaEVETbuton() {
  const std::string t = txKarsilama->Text().text;
  if (IlkDefaMi(t)) {
    KarsilamaKapat();
  } else if (Icerir(t, "Sıkılıyor")) {
    txKarsilama->Text().Set(kAtlamaSorusu2);
  } else if (Icerir(t, "İlerleyen")) {
    txKarsilama->Text().Set("Atlamak istediğiniz bölümü seçin!");
    goKarsilamaEH->Hide();
    goKarsilamaBLM->Show();
  }
  SesCal("Düğme");
}

void OyunYK::KarsilamaHAYIRbuton() {
  const std::string t = txKarsilama->Text().text;
  if (IlkDefaMi(t)) {
    txKarsilama->Text().Set(kAtlamaSorusu1);
  } else if (Icerir(t, "Sıkılıyor") || Icerir(t, "İlerleyen") || Icerir(t, "problem")) {
    KarsilamaKapat();
  }
  SesCal("Düğme");
}

}  // namespace lr
