#include "services/Paylas.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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
  const bool tr = TurkceMi(oyunKod);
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
  // Drops repeated presses until PaylasAdimlari clears the flag at its end.
  if (paylasiliyorMu || !servisler) return;
  paylasiliyorMu = true;
  StartSequence(PaylasAdimlari(whatsAppMi));
}

Task Paylas::PaylasAdimlari(bool whatsAppMi) {
  co_await NextFrame();
  co_await WaitRealSeconds(0.3f);
  const bool tr = TurkceMi(oyunKod);
  const bool panoda = servisler->paylasim->Gonder(PaylasimMetni(), whatsAppMi, tr ? "Harf Yağmuru Oyunu" : "Letter Rain Game");
  if (panoda)
    Bildir(tr ? "Paylaşım metni panoya kopyalandı:\nyapıştırıp gönderebilirsiniz" : "The text to share is on the clipboard:\npaste it to send it");
  else
    Bildir(tr ? "Paylaşım metni kopyalanamadı" : "The text to share could not be copied");
  co_await WaitRealSeconds(1.0f);
  co_await WaitUntil([this] { return isFocus; });
  paylasiliyorMu = false;
}

void Paylas::FacebookPaylasButon() {
  if (!servisler) return;
  const bool tr = TurkceMi(oyunKod);
  const ServisAyarlari& a = servisler->ayar;
  const std::string magaza = a.Link(tr ? "Harf Yağmuru" : "Letter Rain");
  LinkAc(a.Link("Facebook") + "/sharer/sharer.php?u=" + UriKacis(magaza));
}

void Paylas::LinkAc(const std::string& link) {
  if (engine->Link().TryOpen(link)) return;
  const bool tr = TurkceMi(oyunKod);
  Clipboard* pano = engine->Svc().clipboard;
  if (pano && pano->Copy(link))
    Bildir((tr ? "Bağlantı açılamadı; panoya kopyalandı:\n" : "The link could not be opened; it is on the clipboard:\n") + link);
  else
    Bildir((tr ? "Bağlantı açılamadı:\n" : "The link could not be opened:\n") + link);
}

void Paylas::Bildir(const std::string& metin) {
  Scene& sc = engine->GetScene();
  SceneObject* kutu = sc.Find("goUyari");
  SceneObject* yazi = sc.Find("txUyari");
  // Logged before the lookup, so the message is kept even in a scene without the notice box.
  Log("notice: " + metin);
  if (!kutu || !yazi) return;
  yazi->Text().Set(metin);
  kutu->Show();
  StartSequence(BildiriAdimlari(++bildiriSay_));
}

// The notice stays 4 seconds after it was last set, then goes.
Task Paylas::BildiriAdimlari(uint64_t kacinci) {
  co_await WaitRealSeconds(4.0f);
  // Only the newest timer may hide the box. With notices at 0 and 3 seconds, the first timer wakes
  // at 4, sees 1 against 2 and leaves; the second hides the box at 7.
  if (kacinci != bildiriSay_) co_return;
  if (SceneObject* kutu = engine->GetScene().Find("goUyari")) kutu->Hide();
}

}  // namespace lr
