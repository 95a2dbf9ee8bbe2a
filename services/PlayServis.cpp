#include "services/PlayServis.h"

#include <cstdlib>

#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/KayitServisKod.h"
#include "services/Paylas.h"
#include "services/Servisler.h"

namespace lr {

namespace {
// The order is the board index and must match kTurAd and kEngAd in TabloGoster, or a title would
// stand over another board's scores.
const char* const kTurAnahtar[3] = {"Bölüm", "Jeton", "Çiçek"};
const char* const kEngAnahtar[3] = {"Level", "Coin", "Flower"};
}  // namespace

std::string TabloKimligi(const std::string& tabloID, const std::string& sDil, const ServisAyarlari& ayar) {
  const char* const* anahtar = sDil == "TUR" ? kTurAnahtar : kEngAnahtar;
  for (int i = 0; i < 3; ++i) {
    if (tabloID != anahtar[i]) continue;
    const auto& t = ayar.tablolar;
    auto it = t.find(tabloID);
    return it == t.end() ? std::string() : it->second;
  }
  return "";
}

int64_t CicekSkoru(const OyunYK& o) {
  int64_t toplam = 0;
  // Entry 0 is left out; the sum starts at 1.
  for (int n = 1; n <= 49; ++n) toplam += o.veri.cicek[static_cast<size_t>(n)];
  return toplam;
}

PlayServis::PlayServis() {
  BindOp("RekorGoster", [this] { RekorGoster(); });
  BindOp("RekorlarButon", [this] { RekorGoster(); });
  BindOp("TabloGoster", [this](const std::string& a) { TabloGoster(std::atoi(a.c_str())); });
  BindOp("TabloKapat", [this] { TabloKapat(); });
}

// The panel fields are used without null checks, so this relies on FindOrStandIn giving back an
// object.
SceneObject* PlayServis::Ref(const char* ad) { return engine->GetScene().FindOrStandIn(ad); }

void PlayServis::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  panelRekorlar = Ref("panelRekorlar");
  txRekorBaslik = Ref("txRekorBaslik");
  txRekorListe = Ref("txRekorListe");
  txRekorKendi = Ref("txRekorKendi");
  txRekorSira = Ref("txRekorSira");
  txRekorAd = Ref("txRekorAd");
  txRekorSkor = Ref("txRekorSkor");
}

void PlayServis::Start() { servisler = ServisleriAl(*engine, oyunKod ? oyunKod->sDil : "ENG"); }

bool PlayServis::GirisYapildiMi() const { return servisler && servisler->sunucu->OturumVarMi(); }

void PlayServis::RekorGoster() {
  if (!oyunKod || !servisler) return;
  if (baglandiMi) {
    oyunKod->RekorlariYolla();
    TabloGoster(iGosterilenTablo);
    return;
  }
  // The leaderboards sign in with the cloud account's session; without one
  // the service's own sign-in screen is the account panel.
  if (GirisYapildiMi()) {
    baglandiMi = true;
    Bildir("Giriş yapıldı: skor tablolarını görmek için kupaya yeniden dokunun",
           "Signed in: press the trophy again to see the leaderboards");
    return;
  }
  // An account is stored: its login (the automatic one at start, or one
  // started now) signs in; the account panel is for players without one.
  KayitServisKod* k = oyunKod->kayitServis;
  if (k && utf8::HarfSay(k->KayitliEPosta()) > 5 && utf8::HarfSay(k->KayitliSifre()) > 5) {
    if (girisBekleniyor_) return;
    if (!engine->Net().Online()) {
      Bildir("İnternet yok: skor tabloları için bağlantı gerekli", "No connection: the leaderboards need the internet");
      return;
    }
    if (!k->girisSuruyorMu) k->EMailKayitAcButon(2);
    Bildir("Skor tablolarına giriş yapılıyor…", "Signing in to the leaderboards…");
    StartSequence(GirisiBekle());
    return;
  }
  if (k) k->EMailOyunKayitButon();
  baglandiMi = GirisYapildiMi();
}

Task PlayServis::GirisiBekle() {
  girisBekleniyor_ = true;
  KayitServisKod* k = oyunKod->kayitServis;
  co_await WaitUntil([this, k] { return GirisYapildiMi() || !k->girisSuruyorMu; });
  girisBekleniyor_ = false;
  if (GirisYapildiMi()) {
    baglandiMi = true;
    Bildir("Giriş yapıldı: skor tablolarını görmek için kupaya yeniden dokunun",
           "Signed in: press the trophy again to see the leaderboards");
  } else {
    Bildir("Giriş yapılamadı; lütfen daha sonra yeniden deneyin", "Could not sign in; please try again later");
  }
}

void PlayServis::Bildir(const char* tur, const char* eng) {
  if (oyunKod && oyunKod->paylas) oyunKod->paylas->Bildir(oyunKod->sDil == "TUR" ? tur : eng);
}

void PlayServis::RekorYaz(const std::string& tabloID, int64_t deger) {
  if (!servisler) return;
  const std::string id = TabloKimligi(tabloID, oyunKod ? oyunKod->sDil : "ENG", servisler->ayar);
  if (!GirisYapildiMi() || id.empty()) return;
  servisler->sunucu->SkorYaz(id, deger);
}

void PlayServis::TabloGoster(int tablo) {
  if (!oyunKod || !servisler) return;
  if (tablo < 0 || tablo > 2) tablo = 0;
  iGosterilenTablo = tablo;
  const bool tr = oyunKod->TurkceMi();
  static const char* const kTurAd[3] = {"BÖLÜM", "JETON", "ÇİÇEK"};
  static const char* const kEngAd[3] = {"LEVELS", "COINS", "FLOWERS"};
  txRekorBaslik->Text().Set(tr ? kTurAd[tablo] : kEngAd[tablo]);
  // The board shown is the tab in full colour; the other two stand dimmed.
  for (int n = 0; n < 3; ++n)
    if (SceneObject* sekme = Ref(("btnRekorTablo" + std::to_string(n)).c_str()); sekme->HasImage())
      sekme->Image().color.a = n == tablo ? 1.0f : 0.45f;
  txRekorListe->Text().Set("...");
  txRekorKendi->Text().Set("");
  for (SceneObject* s : {txRekorSira, txRekorAd, txRekorSkor}) s->Text().Set("");
  panelRekorlar->Show();
  oyunKod->bilgiEkraniMi = true;
  const std::string id = TabloKimligi((tr ? kTurAnahtar : kEngAnahtar)[tablo], oyunKod->sDil, servisler->ayar);
  if (!engine->Net().Online() || id.empty()) {
    txRekorListe->Text().Set(oyunKod->sYaz[29]);
    return;
  }
  servisler->sunucu->BaslikKoy(servisler->ayar.baslik);
  const uint64_t no = ++tabloIstegi_;
  servisler->sunucu->TabloAl(id, 10, [this, no](TabloSonucu t) {
    if (no != tabloIstegi_) return;  // another board was asked for meanwhile
    if (!t.ok) {
      txRekorListe->Text().Set(oyunKod->sYaz[29]);
      return;
    }
    SatirlariYaz(t);
  });
}

void PlayServis::SatirlariYaz(const TabloSonucu& t) {
  const bool tr = oyunKod && oyunKod->sDil == "TUR";
  std::string sira, ad, skor;
  for (const SkorSatiri& s : t.satirlar) {
    const char* ara = sira.empty() ? "" : "\n";
    sira += ara + std::to_string(s.sira) + ".";
    ad += ara + (s.ad.empty() ? std::string("-") : s.ad);
    if (t.kendiSira > 0 && s.sira == t.kendiSira) ad += tr ? " (siz)" : " (you)";
    skor += ara + std::to_string(s.deger);
  }
  txRekorListe->Text().Set(t.satirlar.empty() ? (tr ? "Henüz skor yok" : "No scores yet") : "");
  txRekorSira->Text().Set(sira);
  txRekorAd->Text().Set(ad);
  txRekorSkor->Text().Set(skor);
  if (t.kendiSira > 0)
    txRekorKendi->Text().Set((tr ? "Sıranız: " : "Your rank: ") + std::to_string(t.kendiSira) + (tr ? "   Skor: " : "   Score: ") +
                             std::to_string(t.kendiDeger));
  else
    txRekorKendi->Text().Set(tr ? "Henüz skorunuz yok" : "No score yet");
}

void PlayServis::TabloKapat() {
  // Makes a reply still on its way outdated, so it does not write into the closed panel.
  ++tabloIstegi_;
  panelRekorlar->Hide();
  if (oyunKod) {
    oyunKod->bilgiEkraniMi = false;
    oyunKod->SesCal("Düğme");
  }
}

// ---------------------------------------------------------------------------

void LeaderboardEntry::SetUserPicture(const std::string& p) {
  // The row setters skip widgets that are not set, so a row may use only some of them.
  if (userPicture) userPicture->Image().picture = p;
}
void LeaderboardEntry::SetUserName(const std::string& n) {
  if (userName) userName->Text().Set(n);
}
void LeaderboardEntry::SetUserScore(int64_t s) {
  if (userScore) userScore->Text().Set(std::to_string(s));
}
void LeaderboardEntry::SetUserRank(int r) {
  if (userRank) userRank->Text().Set(std::to_string(r));
  // Box 0 belongs to rank 1. Rank 2 turns on box 1 alone; a rank without a box turns them all off.
  for (size_t i = 0; i < userPositionBox.size(); ++i)
    if (userPositionBox[i]) userPositionBox[i]->SetActive(static_cast<int>(i) + 1 == r);
}
void LeaderboardEntry2::SetUserRank(int r) {
  LeaderboardEntry::SetUserRank(r);
  if (!Rankimage) return;
  // Only ranks 1 to 3 set a colour; others leave the image as it is.
  if (r == 1) Rankimage->Image().color = Gold;
  if (r == 2) Rankimage->Image().color = Silver;
  if (r == 3) Rankimage->Image().color = Bronze;
}

}  // namespace lr
