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
