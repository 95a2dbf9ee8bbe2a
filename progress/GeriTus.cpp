#include "progress/GeriTus.h"

#include <functional>
#include <map>

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

namespace {

// Every panel and the button that closes it ("" when the back key leaves it
// up: the level end, celebrations, the envelope, the consent form, loading).
const std::map<std::string, std::string>& Paneller() {
  static const std::map<std::string, std::string> k = {
      {"goKelimeListesi", "btnKelimeListesi"},
      {"panelBolumSonu", ""},
      {"panelDestek", "btnDestekSonra"},
      {"panelWhatsAppPaylas", "btnPaylasSonra"},
      {"panelMarket", "btnMarketKapat"},
      {"goSeviyeler", "btnSeviyeKapat"},
      {"panelKutlama", ""},
      {"panelCiceklerim", "btnCiceklerimKapat"},
      {"panelNasilOynanir", "btnNasilKapat"},
      {"panelKarsilama", ""},  // closed by hand below
      {"panelEMailKayit", "btnEMailKayitKapat"},
      {"goCihazKayitSorPanel", "btnCihazKayitHayir"},
      {"goKayitUygulandiPanel", "btnKayitUygulandiKapat"},
      {"goHataPanel", "btnHataPanelKapat"},
      {"panelBaglantiHata", "btnBaglantiHataKapat"},
      {"panelMesajVar", "btnMesajKapat"},
      {"panelDuzeltme", "btnDuzeltmeHayir"},
      {"panelRekorlar", "btnRekorKapat"},
      {"panelOnay", ""},
      {"panelPopup", "goPopupKapatBtn"},
      {"panelZarf", ""},
      {"panelGecis", ""},
      {"goYukleniyor", ""},
      {"panelVideo", "btnVideoKapat"},
      {"panelCikis", "btnCikisHayir"},
  };
  return k;
}

// Visits parents before children. An inactive object cuts off its whole subtree, so a panel under
// a hidden parent never counts as open.
void Gez(const SceneObject* o, const std::function<void(const SceneObject*)>& fn) {
  if (!o->ActiveSelf()) return;
  fn(o);
  for (const SceneObject* c : o->Children()) Gez(c, fn);
}

}  // namespace

namespace {
// A name outside the panel table also gives true, so the caller checks the table first.
bool KendiBasinaMi(const std::string& panel) {
  static const char* const kAcik[] = {"goKelimeListesi", "panelBolumSonu", "panelKutlama", "panelZarf", "panelGecis",
                                      "goYukleniyor"};
  for (const char* a : kAcik)
    if (panel == a) return false;
  return true;
}
}  // namespace

const SceneObject* OnundekiPanel(const Scene& scene) {
  const auto& paneller = Paneller();
  // Each later match replaces the earlier one, so a panel nested in another wins over its parent.
  const SceneObject* son = nullptr;
  for (SceneObject* r : scene.Roots())
    Gez(r, [&](const SceneObject* o) {
      if (paneller.count(o->Name()) && KendiBasinaMi(o->Name())) son = o;
    });
  return son;
}

bool DokunulabilirMi(const Scene& scene, const SceneObject* o) {
  const SceneObject* panel = OnundekiPanel(scene);
  if (!panel) return true;
  // Climbs from `o` itself, so the panel and everything below it pass, while a button of a panel
  // further back fails.
  for (const SceneObject* p = o; p; p = p->Parent())
    if (p == panel) return true;
  return false;
}

std::string AcikPanel(const Scene& scene) {
  const auto& paneller = Paneller();
  std::string son;
  for (SceneObject* r : scene.Roots())
    Gez(r, [&](const SceneObject* o) {
      if (paneller.count(o->Name())) son = o->Name();
    });
  return son;
}

GeriTusKod::GeriTusKod() {
  BindOp("GeriTus", [this] { GeriTus(); });
  BindOp("CikisEvet", [this] { CikisEvet(); });
  BindOp("CikisHayir", [this] { CikisHayir(); });
}

void GeriTusKod::Awake() {
  Scene& sc = engine->GetScene();
  oyunKod = sc.FindBehaviour<OyunYK>();
  panelCikis = sc.FindOrStandIn("panelCikis");
  txCikis = sc.FindOrStandIn("txCikis");
  txCikisEvet = sc.FindOrStandIn("txCikisEvet");
  txCikisHayir = sc.FindOrStandIn("txCikisHayir");
}

void GeriTusKod::GeriTus() {
  if (!oyunKod) return;
  Scene& sc = engine->GetScene();
  const std::string panel = AcikPanel(sc);
  if (!panel.empty()) {
    const std::string& kapat = Paneller().at(panel);
    if (panel == "panelKarsilama") {  // the welcome question has no close button of its own
      sc.Find(panel)->Hide();
      oyunKod->bilgiEkraniMi = false;
      oyunKod->SesCal("Düğme");
    } else if (kapat.empty() || !engine->PressButton(kapat)) {
      oyunKod->SesCal("Hata");
    }
    return;
  }
  if (oyunKod->panelOyun->ActiveInHierarchy()) {
    oyunKod->MenuButon();
    return;
  }
  if (oyunKod->panelMenu->ActiveInHierarchy()) {
    const bool tr = oyunKod->TurkceMi();
    txCikis->Text().Set(tr ? "Oyundan çıkmak\nistiyor musunuz?" : "Do you want to\nquit the game?");
    txCikisEvet->Text().Set(tr ? "EVET" : "YES");
    txCikisHayir->Text().Set(tr ? "HAYIR" : "NO");
    panelCikis->Show();
    oyunKod->SesCal("Düğme");
  }
}

void GeriTusKod::CikisEvet() {
  panelCikis->Hide();
  if (oyunKod) oyunKod->KapatButon();
}

void GeriTusKod::CikisHayir() {
  panelCikis->Hide();
  if (oyunKod) oyunKod->SesCal("Düğme");
}

}  // namespace lr
