#include "services/Paylas.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "extras/ZarfKod.h"
#include "services/Servisler.h"

namespace lr {

Paylas::Paylas() {
  BindOp("PaylasButon", [this](const std::string& a) { PaylasButon(a == "true"); });
  BindOp("FacebookPaylasButon", [this] { FacebookPaylasButon(); });
}

void Paylas::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  zarfKod = engine->GetScene().FindBehaviour<ZarfKod>();
}

void Paylas::Start() { servisler = ServisleriAl(*engine, oyunKod ? oyunKod->sDil : "ENG"); }

std::string Paylas::PaylasimMetni() const {
  const bool tr = oyunKod && oyunKod->sDil == "TUR";
  const ServisAyarlari& a = servisler->ayar;
  std::string govde = tr ? "Beyni Aktif tutan ve Hafızayı Güçlendiren muhteşem bir oyun, şiddetle tavsiye ederim" : "";
  Scene& sc = engine->GetScene();
  SceneObject* zarf = sc.Find("panelZarf");
  if (zarf && zarf->ActiveInHierarchy()) {
    SceneObject* aciklama = zarf->FindChild("txAciklama");
    if (aciklama) govde = aciklama->Text().text;
  }
  const std::string kuyruk =
      tr ? "\n\nHARF YAĞMURU OYUNU\n\nAndroid:\n " + a.Link("Harf Yağmuru") + "\n\niPhone:\n " + a.Link("Harf Yağmuru iPhone")
         : "\n\nLetter! Rain Game\nAndroid:\n " + a.Link("Letter Rain");
  return govde + kuyruk;
}

void Paylas::PaylasButon(bool whatsAppMi) {
  if (paylasiliyorMu || !servisler) return;
  paylasiliyorMu = true;
  StartSequence(PaylasAdimlari(whatsAppMi));
}

Task Paylas::PaylasAdimlari(bool whatsAppMi) {
  co_await NextFrame();
  co_await WaitRealSeconds(0.3f);
  const bool tr = oyunKod && oyunKod->sDil == "TUR";
  servisler->paylasim->Gonder(PaylasimMetni(), whatsAppMi, tr ? "Harf Yağmuru Oyunu" : "Letter Rain Game");
  co_await WaitRealSeconds(1.0f);
  co_await WaitUntil([this] { return isFocus; });
  paylasiliyorMu = false;
}

void Paylas::FacebookPaylasButon() {
  if (!servisler) return;
  const bool tr = oyunKod && oyunKod->sDil == "TUR";
  const ServisAyarlari& a = servisler->ayar;
  const std::string magaza = a.Link(tr ? "Harf Yağmuru" : "Letter Rain");
  engine->Link().Open(a.Link("Facebook") + "/sharer/sharer.php?u=" + UriKacis(magaza));
}

}  // namespace lr
