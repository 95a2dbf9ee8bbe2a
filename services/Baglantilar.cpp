// The remote message fetch and outgoing links of the game manager.
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace lr {

// The message page is fetched and shown once the remote messages are built;
// until then the fetch only notes that it was due.
void OyunYK::DataAl() { Log("DataAl: " + sDataYolu); }

void OyunYK::UrlAc(const std::string& anahtar) { Log("UrlAc: " + anahtar); }

void OyunYK::RekorlariYolla() {}

// Reading the content again after a failed level opening or a correction.
void OyunYK::KayitlariYenileGuncelle() {
  engine->Pref().SetInt("bolumhata", 0);
  KutuKayitlariTemizle();
  txYuklemeHata->Text().Set("");
  fYuklendi = 25;
  goYukleniyor->Show();
  BolumOku();
}

}  // namespace lr

namespace lr {

void OyunYK::DestekButon(int islem) {
  panelDestek->Hide();
  bilgiEkraniMi = false;
  Prefs& p = engine->Pref();
  if (islem == 3) p.SetInt("destekol", 1);
  if (islem == 2) p.SetInt("destekol", 0);
  if (islem == 1) {
    UrlAc(sDil == "TUR" ? "magazaTUR" : "magazaENG");
    if (engine->Net().Online()) {
      p.SetInt("destekol", 2);
      if (goDestek50Jeton->ActiveSelf()) fDestekOdulSay = 3;
    }
  }
  SesCal("Düğme");
}

void OyunYK::WhatsAppPaylasButon(int islem) {
  panelWhatsAppPaylas->Hide();
  bilgiEkraniMi = false;
  Prefs& p = engine->Pref();
  if (islem == 3) p.SetInt("whatsappaylas", 1);
  if (islem == 2) p.SetInt("whatsappaylas", 0);
  if (islem == 1 && engine->Net().Online()) {
    p.SetInt("whatsappaylas", 2);
    fDestekOdulSay = 4;
  }
  SesCal("Düğme");
}

}  // namespace lr
