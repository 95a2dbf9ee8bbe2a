#include "app/Oyun.h"

#include <cstdlib>

#include "app/Ag.h"
#include "app/VeriKlasoru.h"
#include "core/Davranislar.h"
#include "core/KutuKod.h"
#include "core/OyunYK.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"
#include "progress/GeriTus.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "scene/SceneBuilder.h"
#include "services/Servisler.h"

namespace lr {

std::string VarsayilanIcerikKlasoru(const std::string& veriKoku) {
  if (const char* env = std::getenv("LR_CONTENT_DIR"); env && *env) return env;
  return files::Join(veriKoku, "content");
}

std::vector<TextAsset> IcerikDosyalari(const std::string& dir) {
  static constexpr const char* kDosyalar[] = {
      "ENG/questions.json", "ENG/dictionary.json", "ENG/levels.json",  "ENG/bonus.json",
      "TUR/dictionary.json", "TUR/levels.json",    "TUR/bonus.json",   "TUR/questions.json",
  };
  std::vector<TextAsset> out;
  for (const char* f : kDosyalar) out.push_back(LoadTextAsset(files::Join(dir, f)));
  return out;
}

OyunOturumu::OyunOturumu(const OyunAyarlari& ayar) : ayar_(ayar) {
  HeadlessOptions h;
  if (!ayar.memoryOnly) h.dataFolder = files::DataFolder(ayar.dataDir);
  // Each edition is a game of its own: its own preferences beside its own save.
  h.prefsFile = ayar.edition == "TUR" ? "hytercih.sqlite" : "lrtercih.sqlite";
  h.makePrefs = BuPlatformunTercihleri;
  h.seed = ayar.seed;
  h.offline = ayar.offline;
  h.realNetwork = ayar.realNetwork;
  const PlatformAgi ag = BuPlatformunAgi();
  h.makeNetwork = ag.erisim;
  h.makeWeb = ag.web;
  h.fixedTime = ayar.fixedTime;
  h.startTime = ayar.startTime;
  h.links = ayar.links;
  h.clipboard = ayar.clipboard;
  backend_ = std::make_unique<Headless>(h);
  // The session's root. The online services are chosen once here:
  // letterrain-server over HTTP and the desktop's reminders and sharing for a
  // run on the network (also --offline: the device then only reports no
  // network), the in-memory and recording ones for a session on scripted web
  // replies. The paths come from the options or the data root.
  const std::string dil = ayar.edition == "TUR" ? "TUR" : "ENG";
  kok_.motor = backend_->Eng().Svc();
  const ServisAyarlari cevrimiciAyar = ayar.cevrimiciAyarlar ? *ayar.cevrimiciAyarlar : VarsayilanAyarlar(dil);
  kok_.cevrimici = ayar.realNetwork ? GercekServisler(backend_->Eng(), cevrimiciAyar, false, ag.istemciler)
                                    : SahteServisler(backend_->Eng(), cevrimiciAyar);
  kok_.veriKoku = ayar.dataRoot.empty() ? files::DataRoot() : ayar.dataRoot;
  kok_.icerikKlasoru = ayar.contentDir.empty() ? VarsayilanIcerikKlasoru(kok_.veriKoku) : ayar.contentDir;
  kok_.sahneDosyasi = ayar.sceneFile.empty() ? DefaultSceneFile(kok_.veriKoku) : ayar.sceneFile;
  backend_->Eng().Provide(kok_.cevrimici);

  TextAsset desc = LoadTextAsset(kok_.sahneDosyasi);
  if (!desc.loaded) {
    error_ = "cannot read the scene description " + kok_.sahneDosyasi;
    return;
  }
  SceneBuildResult r = BuildScene(backend_->GetScene(), desc.text, DavranisYap);
  if (!r.ok) {
    error_ = r.error;
    return;
  }
  oyun_ = backend_->GetScene().FindBehaviour<OyunYK>();
  if (!oyun_) {
    error_ = "the scene has no game manager";
    return;
  }
  oyun_->sDil = ayar.edition == "TUR" ? "TUR" : "ENG";
  oyun_->txAssetler = IcerikDosyalari(kok_.icerikKlasoru);
  oyun_->sTestBolum = ayar.testLevel;
  if (!ayar.bootLater) Boot();
}

bool OyunOturumu::TahtaDurgunMu() const {
  if (!oyun_) return true;
  const OyunYK& o = *oyun_;
  if (o.hareketliKutuSayisi > 0 || o.oyunModu == OyunModu::KelimePatliyor || o.oyunModu == OyunModu::EkstraHarfler || o.fOtoPatlat > 0) return false;
  for (KutuKod* k : o.kutuKod)
    if (k && k->gameObject->ActiveInHierarchy() && (k->durum == KutuDurumu::Geliyor || k->durum == KutuDurumu::Dusuyor)) return false;
  return o.SequenceCount() == 0;
}

void OyunOturumu::Boot() {
  if (!Ok()) return;
  backend_->Eng().Boot();
  if (ayar_.memoryOnly) return;
  // A folder that cannot be written, or no home at all, is shown on the
  // loading panel: the player would otherwise lose progress without a word.
  const std::string not_ = VeriKlasoruNotu(VeriKlasorunuDenetle(ayar_.dataDir, backend_->DataFolder()), oyun_->sDil);
  if (!not_.empty()) {
    Log("files: " + not_);
    TextLabel& etiket = oyun_->txYuklemeHata->Text();
    etiket.Set(etiket.text + not_);
    // And over the menu once loading ends, as a balloon: its lines without
    // the loading panel's "* " and the last line break.
    std::string balon;
    for (size_t p = 0; p < not_.size();) {
      size_t son = not_.find('\n', p);
      if (son == std::string::npos) son = not_.size();
      std::string satir = not_.substr(p, son - p);
      if (satir.rfind("* ", 0) == 0) satir.erase(0, 2);
      balon += (balon.empty() ? "" : "\n") + satir;
      p = son + 1;
    }
    oyun_->sVeriKlasoruNotu = balon;
  }
}

OyunOturumu::~OyunOturumu() = default;

bool OyunOturumu::MenuyeKadar(int maxFrames) {
  if (!Ok()) return false;
  return backend_->RunUntil([&] { return !oyun_->goYukleniyor->ActiveInHierarchy(); }, maxFrames);
}

std::string OyunOturumu::DurumSatiri() const {
  std::string s = "{";
  auto key = [&](const char* k) {
    if (s.size() > 1) s += ',';
    json::AppendQuoted(s, k);
    s += ':';
  };
  auto num = [&](const char* k, double v) {
    key(k);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    s += buf;
  };
  auto str = [&](const char* k, const std::string& v) {
    key(k);
    json::AppendQuoted(s, v);
  };
  auto flag = [&](const char* k, bool v) {
    key(k);
    s += v ? "true" : "false";
  };
  if (!oyun_) {
    str("error", error_);
    return s + "}";
  }
  const OyunYK& o = *oyun_;
  str("edition", o.sDil);
  num("oyunModu", Sayi(o.oyunModu));
  num("fYuklendi", o.fYuklendi);
  flag("yukleniyor", o.goYukleniyor->ActiveInHierarchy());
  num("level", o.veri.Level());
  num("coins", o.veri.Coins());
  num("bonusBolum", o.veri.bonusBolum);
  str("oyuncuNo", o.veri.oyuncuNo);
  str("txYuklemeHata", o.txYuklemeHata->Text().text);
  num("levels", static_cast<double>(o.bolum.Toplam()));
  num("dictionary", static_cast<double>(o.sozluk.KelimeSayisi()));
  num("questions", static_cast<double>(o.soru.liste.size()));
  num("bonus", static_cast<double>(o.bonus.bolum.size()));
  num("seviye", o.seviye);
  num("frames", static_cast<double>(backend_->Eng().FrameCount()));
  num("ebatX", o.ebatX);
  num("ebatY", o.ebatY);
  flag("gizliKutuVarMi", o.gizliKutuVarMi);
  key("kalanKelimeler");
  s += '[';
  for (size_t i = 0; i < o.kalanKelimeler.size(); ++i) {
    if (i) s += ',';
    json::AppendQuoted(s, o.kalanKelimeler[i]);
  }
  s += ']';
  num("secilenler", static_cast<double>(o.secilenler.size()));
  str("cevap", o.cevap->Text().text);
  str("cevapSecilenKutular", o.cevapSecilenKutular);
  num("ipucuHarfSay", o.ipucuHarfSay);
  str("txKonu", o.txKonu->Text().text);
  str("balon", o.balon->ActiveInHierarchy() ? o.balonTx->Text().text : "");
  str("extraBalon", o.goExtraBalon->ActiveInHierarchy() ? o.txExtraBalon->Text().text : "");
  flag("bilgiEkraniMi", o.bilgiEkraniMi);
  num("tornWords", o.iYirtikKelimeSay);
  num("iSayac", o.zarfKod ? o.zarfKod->iSayac : 0);
  num("birikenDamla", o.veri.birikenDamla);
  num("iHedefCicek", o.cicekKod ? o.cicekKod->iHedefCicek : 0);
  num("cicekToplam", o.veri.cicek[0]);
  str("panel", AcikPanel(backend_->GetScene()));
  str("saveError", o.sKayitHatasi);
  if (!error_.empty()) str("error", error_);
  return s + "}";
}

std::unique_ptr<OyunOturumu> MenudeOturum(const OyunAyarlari& ayar, std::string& hata) {
  auto s = std::make_unique<OyunOturumu>(ayar);
  if (!s->Ok()) {
    hata = s->Error();
    return nullptr;
  }
  if (!s->MenuyeKadar()) {
    hata = "the loading panel did not close";
    return nullptr;
  }
  return s;
}

}  // namespace lr
