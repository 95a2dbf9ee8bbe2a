#include "app/Galeri.h"

#include <cstdio>
#include <filesystem>

#include "app/Oyun.h"
#include "app/Pencere.h"
#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"
#include "progress/GizliSayi.h"
#include "services/KayitServisKod.h"
#include "services/PlayServis.h"

#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "look/Look.h"

namespace lr {

namespace {

using Hazirla = std::function<bool(OyunOturumu&, std::string&)>;

Headless& H(OyunOturumu& s) { return s.Backend(); }
OyunYK& O(OyunOturumu& s) { return s.Oyun(); }

SceneObject* Bul(OyunOturumu& s, const std::string& ad) { return H(s).GetScene().Find(ad); }

// Switches the object on directly, without the game code that would normally open it, so texts and
// sibling parts have to be set by the caller.
bool Goster(OyunOturumu& s, const std::string& ad, std::string& hata) {
  SceneObject* o = Bul(s, ad);
  if (!o) {
    hata = "no object " + ad;
    return false;
  }
  o->SetActive(true);
  return true;
}

// Goes through the backend's press, which refuses a button that cannot be pressed now; an earlier
// step that left the wrong screen open shows up here.
bool Bas(OyunOturumu& s, const std::string& ad, std::string& hata) {
  if (H(s).Press(ad)) return true;
  hata = "cannot press " + ad;
  return false;
}

// The first topic level of the content with a board of `x` by `y` boxes.
std::string TahtaSatiri(OyunOturumu& s, int x, int y) {
  const Bolum& b = O(s).bolum;
  // The size is matched as two digits right after the first '*': 5 by 6 gives "56". This holds for
  // sizes of one digit.
  const std::string bas = std::to_string(x) + std::to_string(y);
  // The lists are searched in this order and the first match wins, so the order decides which
  // level is in the picture.
  for (const auto* liste : {&b.ilk, &b.ekN, &b.ekHLP})
    for (const std::string& satir : *liste) {
      size_t yildiz = satir.find('*');
      if (yildiz == std::string::npos || satir.compare(yildiz + 1, 2, bas) != 0) continue;
      // The character after the size tells whether the level is taken. In "...*56A..." it is 'A',
      // so the line is returned; '#' or '*' there skips it. A line that ends after the size is
      // treated as if it had '#'.
      char tur = yildiz + 3 < satir.size() ? satir[yildiz + 3] : '#';
      if (tur != '#' && tur != '*') return satir;
    }
  return "";
}

// Plays a level: the play button, then the board settles (the first
// level's how-to-play panel is closed as a player would).
bool Oyna(OyunOturumu& s, std::string& hata, const std::string& satir = "") {
  // Has to be set before the play button, which starts the level. An empty `satir` leaves the
  // choice to the game.
  if (!satir.empty()) O(s).sTestBolum = satir;
  if (!Bas(s, "goPlayButon", hata)) return false;
  H(s).RunGameSeconds(3);
  // The result of the press is not checked; the test for panelOyun below decides whether the level
  // opened.
  if (H(s).Visible("panelNasilOynanir")) H(s).Press("btnNasilKapat");
  H(s).RunGameSeconds(3);
  if (!H(s).Visible("panelOyun")) {
    hata = "the play screen did not open";
    return false;
  }
  return true;
}

bool Tahta(OyunOturumu& s, std::string& hata, int x, int y) {
  std::string satir = TahtaSatiri(s, x, y);
  // An empty row must stop here, because Oyna takes an empty string to mean the game's own choice,
  // and the picture would show some other board.
  if (satir.empty()) {
    hata = "no level of " + std::to_string(x) + "x" + std::to_string(y) + " boxes in the content";
    return false;
  }
  return Oyna(s, hata, satir);
}

// The level the player has reached (the menu's labels follow it).
void Seviye(OyunOturumu& s, int bolum) {
  // The field holds what Gizle returns, not the plain number, so a direct assignment of `bolum`
  // would be misread. The labels change at UIGuncelle.
  O(s).veri.bolum = Gizle(bolum);
  O(s).UIGuncelle();
}

// `surum` limits a state to one edition; left empty, the state is for both.
void Ekle(std::vector<GaleriDurumu>& v, std::string ad, Hazirla f, std::string surum = "") {
  v.push_back({std::move(ad), std::move(f), std::move(surum)});
}

}  // namespace

OyunAyarlari GaleriAyarlari(const std::string& edition, const OyunAyarlari* program) {
  OyunAyarlari a;
  if (program) {
    a.dataRoot = program->dataRoot;
    a.cevrimiciAyarlar = program->cevrimiciAyarlar;
  }
  a.edition = edition;
  a.memoryOnly = true;
  a.seed = 5;
  a.offline = true;
  a.realNetwork = false;
  a.fixedTime = LocalTime{2026, 3, 14, 10, 0, 0, 73};
  return a;
}

std::unique_ptr<OyunOturumu> GaleriOturumu(const std::string& edition, std::string& hata,
                                           const OyunAyarlari* program) {
  auto s = MenudeOturum(GaleriAyarlari(edition, program), hata);
  if (!s) return nullptr;
  PencereYazilariniCevir(s->Backend().GetScene(), edition);
  return s;
}

std::vector<GaleriDurumu> GaleriDurumlari(const std::string& edition) {
  std::vector<GaleriDurumu> v;
  const bool tr = edition == "TUR";
  Ekle(v, "menu", [](OyunOturumu& s, std::string&) {
    Seviye(s, 35);
    H(s).RunGameSeconds(1);
    return true;
  });
  // The menu with the day's envelope counting (13 of 15 words) and the
  // garden's watering reminder.
  Ekle(v, "menu-envelope-watering", [](OyunOturumu& s, std::string&) {
    Seviye(s, 35);
    O(s).zarfKod->iSayac = 13;
    O(s).zarfKod->ZarfGuncelle(false);
    O(s).cicekKod->goSulamaIkazi->Show();
    H(s).RunGameSeconds(1);
    return true;
  });
  Ekle(v, "menu-switches-off", [](OyunOturumu& s, std::string& hata) {
    if (!Bas(s, "btnSes", hata) || !Bas(s, "btnKuSes", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "menu-night", [](OyunOturumu& s, std::string& hata) {
    if (!Bas(s, "btnGece", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "how-to-play", [](OyunOturumu& s, std::string& hata) {
    O(s).NasilOynanirButon();
    H(s).RunGameSeconds(1.5);
    return H(s).Visible("panelNasilOynanir") || (hata = "the how-to-play panel did not open", false);
  });
  Ekle(v, "support-code", [](OyunOturumu& s, std::string& hata) {
    O(s).NasilOynanirButon();
    for (int i = 0; i < 16; ++i) O(s).HileButon();  // the hidden button, pressed sixteen times
    H(s).RunGameSeconds(1);
    return H(s).Visible("goHileGiris") || (hata = "the support code entry did not open", false);
  });
  Ekle(v, "loading", [](OyunOturumu& s, std::string&) {
    O(s).txYukleniyor->Text().Set(O(s).sYaz[0] + "\n\n" + O(s).sYaz[1] + "\n%45");
    Bul(s, "goYukleniyor")->Show();  // drawn as it is, before the next frame's loading step hides it
    return true;
  });
  Ekle(v, "coin-panel", [](OyunOturumu& s, std::string& hata) {
    O(s).MarketButon();
    H(s).RunGameSeconds(1);
    return H(s).Visible("panelMarket") || (hata = "the coin panel did not open", false);
  });
  // The save-game question of a first start online, and the update notice
  // a message page naming a newer build brings: each takes its turn in the
  // menu as the game gives it.
  Ekle(v, "popup-save-game", [](OyunOturumu& s, std::string& hata) {
    O(s).kaydetSorusuBekliyor = true;
    H(s).RunGameSeconds(1.5);
    return H(s).Visible("panelPopup") || (hata = "the save-game question did not open", false);
  });
  Ekle(v, "popup-0", [](OyunOturumu& s, std::string& hata) {
    Seviye(s, 35);
    O(s).guncellemeSorusuBekliyor = true;
    H(s).RunGameSeconds(1.5);
    return H(s).Visible("panelPopup") || (hata = "the update notice did not open", false);
  });
  Ekle(v, "popup-1", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).PopupGoster(1, O(s).sYaz[26], "50", O(s).sYaz[25], false);
    H(s).RunGameSeconds(1.5);
    return true;
  });
  Ekle(v, "popup-2", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).zarfKod->iSayac = 7;
    O(s).zarfKod->ZarfGuncelle(false);
    O(s).zarfKod->ZarfButon();  // the explanation of the envelope
    H(s).RunGameSeconds(1.5);
    return H(s).Visible("panelPopup") || (hata = "the envelope's explanation did not open", false);
  });
  Ekle(v, "popup-3", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).PopupGoster(3, O(s).sYaz[26], "15", O(s).sYaz[25], false);
    H(s).RunGameSeconds(1.5);
    return true;
  });
  // The balloons at each of their places.
  struct Balon {
    const char* ad;
    int konum, yazi;
  };
  for (Balon b : {Balon{"balloon-topic", 1, 16}, Balon{"balloon-hint", 2, 12}, Balon{"balloon-free-coins", 3, 17},
                  Balon{"balloon-free-drops", 3, 51}, Balon{"balloon-extra-word", 7, 20}, Balon{"balloon-no-video", 7, 29}}) {
    Ekle(v, b.ad, [b](OyunOturumu& s, std::string& hata) {
      if (!Oyna(s, hata)) return false;
      if (b.yazi == 51) {
        Bul(s, "btnBedavaJeton")->Hide();
        Bul(s, "btnBedavaDamla")->Show();
      }
      O(s).BalonMesaj(b.konum, 8, O(s).sYaz.at(static_cast<size_t>(b.yazi)));
      H(s).RunGameSeconds(b.konum >= 6 ? 1.5 : 0.6);
      return true;
    });
  }
  Ekle(v, "balloon-envelope-ready", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).zarfKod->iSayac = ZarfKod::kHazir;
    O(s).zarfKod->ZarfGuncelle(false);
    O(s).BalonMesaj(6, 12, O(s).sYaz[44]);
    H(s).RunGameSeconds(1.5);
    return true;
  });
  Ekle(v, "balloon-help", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    Bul(s, "txYardimBalon")->Text().Set(O(s).sYaz[22]);
    Bul(s, "goYardimBalon")->Show();
    H(s).RunGameSeconds(0.5);
    return true;
  });
  // Every board size of the edition's levels.
  std::vector<std::pair<int, int>> boyutlar = {{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};
  if (tr) boyutlar = {{3, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}, {7, 8}};
  for (auto [x, y] : boyutlar)
    Ekle(v, "board-" + std::to_string(x) + "x" + std::to_string(y),
         [x = x, y = y](OyunOturumu& s, std::string& hata) { return Tahta(s, hata, x, y); });
  // A level whose first word is to be found before the last-letter ring
  // closes, with the ring's help label.
  Ekle(v, "board-last-letter-ring", [](OyunOturumu& s, std::string& hata) {
    Seviye(s, 7);
    H(s).Pref().SetInt("hcblm", Gizle(2));
    H(s).Pref().SetInt("ikazSnHrf", 0);
    H(s).Pref().SetString("svytrh", "14 / 03 / 2026");
    if (!Oyna(s, hata, O(s).bolum.ilk.at(1))) return false;  // a level of three words
    return H(s).Visible("goSonHarfCemberi") || (hata = "the last-letter ring did not show", false);
  });
  Ekle(v, "board-selection", [](OyunOturumu& s, std::string& hata) {
    if (!Tahta(s, hata, 5, 6)) return false;
    Headless& h = H(s);
    // A finger down on the bottom-left box and along the bottom row.
    h.RunGameSeconds(1);
    h.Touch(O(s).kutu[0]);
    h.RunFrames(2);
    h.Enter(O(s).kutu[8]);
    h.RunFrames(2);
    h.Enter(O(s).kutu[16]);
    h.RunFrames(4);
    return true;
  });
  // The extra words found so far: words of the edition's dictionary,
  // taken in as found words are.
  Ekle(v, "word-list", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    const bool tr = O(s).TurkceMi();
    for (const char* k : tr ? std::vector<const char*>{"ELMA", "KİTAP", "DENİZ", "BULUT", "KALEM", "ORMAN", "YILDIZ", "GÜNEŞ", "ÇİÇEK"}
                            : std::vector<const char*>{"APPLE", "CLOUD", "RIVER", "STONE", "LIGHT", "MUSIC", "BREAD", "PLANT", "TRAIN"})
      if (O(s).KelimeGecerliMi(k)) O(s).AcilanKelimeListesiGuncelle(k);
    if (!Bas(s, "btnKelimeListesi", hata)) return false;
    H(s).RunGameSeconds(1);
    return true;
  });
  Ekle(v, "envelope-counting", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).zarfKod->iSayac = 9;
    O(s).zarfKod->ZarfGuncelle(false);
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "envelope-closed", [](OyunOturumu& s, std::string&) {
    O(s).zarfKod->iSayac = 7;
    O(s).zarfKod->ZarfGuncelle(false);
    O(s).zarfKod->ZarfButon();
    H(s).RunGameSeconds(1.5);
    return true;
  });
  Ekle(v, "envelope-open", [](OyunOturumu& s, std::string& hata) {
    O(s).zarfKod->iSayac = ZarfKod::kHazir;
    O(s).zarfKod->ZarfGuncelle(false);
    O(s).zarfKod->ZarfButon();
    H(s).RunGameSeconds(5);
    return H(s).Visible("panelZarf") || (hata = "the envelope did not open", false);
  });
  Ekle(v, "garden", [](OyunOturumu& s, std::string&) {
    Seviye(s, 40);
    O(s).cicekKod->DamlaButon(0);
    H(s).RunGameSeconds(2);
    return true;
  });
  Ekle(v, "garden-growing", [](OyunOturumu& s, std::string&) {
    Seviye(s, 40);
    O(s).veri.cicek[1] = 1400;
    O(s).cicekKod->DamlaButon(0);
    H(s).RunGameSeconds(0.2);
    O(s).cicekKod->CicekGuncelle(1);
    H(s).RunGameSeconds(2);
    return true;
  });
  Ekle(v, "rank", [](OyunOturumu& s, std::string&) {
    Seviye(s, 120);
    O(s).DereceSimgeButon();
    H(s).RunGameSeconds(2);
    return true;
  });
  Ekle(v, "rank-new", [](OyunOturumu& s, std::string& hata) {
    Seviye(s, 21);
    H(s).Pref().SetString("svytrh", "14 / 03 / 2026");  // the rank screen was shown today
    if (!Oyna(s, hata)) return false;
    O(s).YeniSeviyeEfekt();
    H(s).RunGameSeconds(1.2);
    return true;
  });
  // The first level played through, word by word along its paths, as a
  // player's finger would, until its end panel shows.
  Ekle(v, "level-end", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    Headless& h = H(s);
    for (int kelime = 0; kelime < 12 && !O(s).kalanKelimeler.empty(); ++kelime) {
      if (!h.RunUntil([&] { return s.TahtaDurgunMu(); }, 4000)) break;
      const std::string yol = O(s).kalanKelimeNolar.front();
      for (size_t i = 0; i + 1 < yol.size(); i += 2) {
        SceneObject* k = O(s).kutu[static_cast<size_t>((yol[i] - '0') * 10 + (yol[i + 1] - '0'))];
        i == 0 ? h.Touch(k) : h.Enter(k);
        h.RunFrames(1);
      }
      h.Release();
      h.RunGameSeconds(1);
    }
    if (!h.RunUntil([&] { return h.Visible("panelBolumSonu"); }, 40 * 20)) {
      hata = "the level did not end";
      return false;
    }
    h.RunGameSeconds(0.8);
    return true;
  });
  Ekle(v, "account", [](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelEMailKayit", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  for (auto [ad, form] : {std::pair{"account-save", "goKaydet"}, std::pair{"account-open", "goAc"},
                          std::pair{"account-details", "goEMailSifre"}, std::pair{"account-wait", "goBekle"}})
    Ekle(v, ad, [form = form](OyunOturumu& s, std::string& hata) {
      if (!Goster(s, "panelEMailKayit", hata)) return false;
      Bul(s, "goKatdetAc")->Hide();
      if (!Goster(s, form, hata)) return false;
      if (std::string(form) == "goEMailSifre") {
        Bul(s, "txEMail")->Text().Set("player@example.org");
        Bul(s, "txSifre")->Text().Set("482913");  // the six digits registering gives
      }
      H(s).RunGameSeconds(0.5);
      return true;
    });
  // A manual login on a new device finds a record further ahead: the game
  // applies it and says so in the edition's words.
  Ekle(v, "account-applied", [](OyunOturumu& s, std::string& hata) {
    KayitServisKod& k = *O(s).kayitServis;
    k.iBaglantiMod = 2;
    k.iKayitAcilisModu = 1;
    k.iiiBolum = 120, k.iiiJeton = 340, k.iiiCicekToplam = 2600, k.iiiDakika = 900, k.iiiBonusBolum = 3;
    k.KaydiUygula();
    H(s).RunGameSeconds(0.5);
    return H(s).Visible("goKayitUygulandiPanel") || (hata = "the record-applied notice did not open", false);
  });
  Ekle(v, "account-error", [](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "goHataPanel", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "connection-error", [](OyunOturumu& s, std::string& hata) {
    O(s).cicekKod->DamlaButon(0);
    H(s).RunGameSeconds(1);
    if (!Goster(s, "panelBaglantiHata", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "leaderboard", [](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelRekorlar", hata) || !Bas(s, "btnRekorTablo0", hata)) return false;  // the levels board
    // A board's answer as the service gives it: ten rows (display names are
    // player numbers), the player's own rank 42.
    TabloSonucu t;
    t.ok = true;
    const char* adlar[] = {"K7P400123", "M2R118774", "TN7400988", "A9C551020", "ZQ4300871",
                           "H3L902345", "B8D227410", "R5F660193", "W1G745502", "C6N381774"};
    int64_t skor = 2301;
    for (int64_t i = 0; i < 10; ++i, skor -= 170) t.satirlar.push_back({i + 1, adlar[i], skor});
    t.kendiSira = 3;
    t.kendiDeger = t.satirlar[2].deger;
    O(s).gps->SatirlariYaz(t);
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "consent", [](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelOnay", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "message", [tr](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelMesajVar", hata)) return false;
    Bul(s, "txMsjBaslik")->Text().Set(tr ? "Yeni bölümler" : "New levels");
    Bul(s, "txMsjAciklama")->Text().Set(tr ? "Yüz yeni bölüm eklendi. İyi eğlenceler!" : "A hundred new levels are in. Have fun!");
    Bul(s, "goMesajLinkVar")->Hide();
    Bul(s, "goMesajKapatAltButon")->Show();
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "message-link", [tr](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelMesajVar", hata)) return false;
    Bul(s, "txMsjBaslik")->Text().Set(tr ? "Yeni oyunumuz" : "Our new game");
    Bul(s, "txMsjAciklama")->Text().Set(tr ? "Yeni bulmaca oyunumuzu denediniz mi?" : "Have you tried our new puzzle game?");
    Bul(s, "txMsjLinkBaslik")->Text().Set(tr ? "Hemen bakın" : "Take a look");
    Bul(s, "txMsjLinkButon")->Text().Set(tr ? "AÇ" : "OPEN");
    Bul(s, "goMesajLinkVar")->Show();
    Bul(s, "goMesajKapatAltButon")->Hide();
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "correction", [tr](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelDuzeltme", hata)) return false;
    O(s).txDuzeltmeYazi->Text().Set(std::string(tr ? "Oyun kaydınız değişecek" : "The game will change") +
                                    "\n------------------\n" + O(s).sYaz[7] + " = 120\n" + O(s).sYaz[33] +
                                    " = 500\n------------------\n\n" + (tr ? "Onaylıyor musunuz?" : "Do you confirm?"));
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "rate-us", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata) || !Goster(s, "panelDestek", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "share", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata) || !Goster(s, "panelWhatsAppPaylas", hata)) return false;
    H(s).RunGameSeconds(0.5);
    return true;
  });
  Ekle(v, "video", [](OyunOturumu& s, std::string& hata) {
    if (!Goster(s, "panelVideo", hata)) return false;
    Bul(s, "txVideoSayac")->Text().Set("12");
    H(s).RunGameSeconds(0.2);
    return true;
  });
  // The back key in the menu asks before quitting (GeriTusKod).
  Ekle(v, "quit-question", [](OyunOturumu& s, std::string& hata) {
    if (!Bul(s, "panelCikis")) {
      hata = "no object panelCikis";
      return false;
    }
    for (auto& b : H(s).GetScene().Behaviours())
      if (b->HasOp("GeriTus")) b->CallOp("GeriTus");
    H(s).RunGameSeconds(0.5);
    if (!H(s).Visible("panelCikis")) {
      hata = "the back key did not ask before quitting";
      return false;
    }
    return true;
  });
  // The welcome question of the Turkish edition: its first question, and
  // the level choice after No and Yes.
  Ekle(v, "welcome", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).txKarsilama->Text().Set("Harf Yağmuru'nu\n\nilk defa mı oynuyorsunuz?");
    O(s).goKarsilamaBLM->Hide();
    O(s).goKarsilamaEH->Show();
    O(s).panelKarsilama->Show();
    O(s).bilgiEkraniMi = true;
    H(s).RunGameSeconds(0.5);
    return true;
  }, "TUR");
  Ekle(v, "welcome-levels", [](OyunOturumu& s, std::string& hata) {
    if (!Oyna(s, hata)) return false;
    O(s).txKarsilama->Text().Set("Harf Yağmuru'nu\n\nilk defa mı oynuyorsunuz?");
    O(s).goKarsilamaBLM->Hide();
    O(s).goKarsilamaEH->Show();
    O(s).panelKarsilama->Show();
    O(s).KarsilamaHAYIRbuton();
    O(s).KarsilamaEVETbuton();
    H(s).RunGameSeconds(0.5);
    return H(s).Visible("goKarsilamaBLM") || (hata = "the level choice did not show", false);
  }, "TUR");
  std::erase_if(v, [&](const GaleriDurumu& d) { return !d.sadeceSurum.empty() && d.sadeceSurum != edition; });
  return v;
}

int GaleriYaz(const std::string& dir, const std::string& edition, int w, int h,
              const std::function<void(const std::string&)>& yaz, const OyunAyarlari* program) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    yaz("cannot make the folder " + dir + ": " + ec.message());
    return 1;
  }
  Fonts fonts;
  if (!fonts.Open()) {
    yaz("no font: " + fonts.Error());
    return 1;
  }
  int rc = 0;
  for (const GaleriDurumu& d : GaleriDurumlari(edition)) {
    std::string hata;
    std::unique_ptr<OyunOturumu> s = GaleriOturumu(edition, hata, program);
    if (s && !d.hazirla(*s, hata)) s.reset();
    if (!s) {
      yaz(d.ad + ": " + hata);
      rc = 1;
      continue;
    }
    Renderer r(look::Book(), fonts);
    r.SetWorldUnit(100);
    SDL_Surface* yuzey = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!yuzey) {
      yaz(d.ad + ": no drawing surface");
      return 1;
    }
    r.Draw(s->Backend().GetScene(), yuzey, CanvasMap::Fit(w, h));
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(yuzey->pixels) + y * yuzey->pitch)[x] | 0xff000000u;
    SDL_FreeSurface(yuzey);
    std::string dosya = (std::filesystem::path(dir) / (d.ad + ".png")).string();
    if (!WritePng(dosya, px.data(), w, h, &hata)) {
      yaz(d.ad + ": " + hata);
      rc = 1;
      continue;
    }
    s->Backend().Eng().Quit();
    yaz(dosya);
  }
  return rc;
}

}  // namespace lr
