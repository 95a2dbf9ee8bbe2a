#include "core/KutuKod.h"

#include <cmath>
#include <cstdlib>

#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace lr {

namespace {
constexpr Color kBeyaz{1, 1, 1, 1};
constexpr Color kSecili{1, 1, 0.7843137f, 1};
constexpr Color kKirmizi{0.78431374f, 0, 0.15686275f, 1};
// The shake of a refused selection: 0.4 s, a sway of 0.3 box units (a
// tenth of the box) that dies away, and a box tinted pink meanwhile.
constexpr float kSallaSure = 0.4f, kSallaGenlik = 0.3f;
constexpr Color kKizarik{1, 0.8f, 0.8f, 1};
constexpr Color kYesil{0.77254903f, 0.9254902f, 0, 0.9019608f};

uint8_t Kanal(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
}  // namespace

void KutuKod::Hazirla(int no, OyunYK* oyun) {
  oyunKod = oyun;
  kutuNo = no;
  // Box n sits in column n / 8 and home row n mod 8; hidden top box 56 + c
  // waits in row 8 above column c.
  if (kutuNo >= 56) {
    konumX = kutuNo - 56;
    ilkY = 8;
  } else {
    // Box 19 gives column 2 and row 3, while hidden box 58 gives column 2 and row 8.
    konumX = kutuNo / 8;
    ilkY = kutuNo % 8;
  }
  konumY = yeniY = ilkY;
  harfObj = gameObject->Child(0);
  BoxCollider& c = gameObject->Collider();
  c.onPress = [this] { Basildi(); };
  c.onEnter = [this] { Girildi(); };
  c.onRelease = [this] { Birakildi(); };
  if (ilkY < 8) imVida = gameObject->Child(1);
}

const std::string& KutuKod::Harf() const {
  static const std::string kNone;
  return harfObj ? harfObj->Text().text : kNone;
}

void KutuKod::HarfYaz(const std::string& h) {
  if (harfObj) harfObj->Text().Set(h);
}

bool KutuKod::DokunmaSerbest() const {
  return oyunKod && oyunKod->oyunModu == OyunModu::Oyunda && !oyunKod->bilgiEkraniMi && oyunKod->hareketliKutuSayisi <= 0 &&
         oyunKod->fOtoPatlat == 0;
}

void KutuKod::FixedUpdate() {
  if (!oyunKod) return;
  const float dt = engine->fixedDeltaTime;
  OyunYK& o = *oyunKod;
  // The shake of a refused selection: a damped sway of the letter.
  if (fSallaSay > 0 && harfObj) {
    fSallaSay -= dt;
    if (fSallaSay <= 0) {
      harfObj->localPosition = vHarfYeri;
      if (durum == KutuDurumu::Duruyor && !vidaliMi) gameObject->Sprite().color = kBeyaz;
    } else {
      harfObj->localPosition.x = vHarfYeri.x + kSallaGenlik * (fSallaSay / kSallaSure) * std::sin(fSallaSay * 70.0f);
    }
  }
  // 1. The colour flash of the letter.
  if (fRenkSay > 0 && harfObj) {
    fRenkSay -= dt;
    TextLabel& t = harfObj->Text();
    if (fRenkSay >= 2) {
      harfObj->localScale = Lerp(harfObj->localScale, {0.012f, 0.012f, 1}, 0.2f);
    } else {
      harfObj->localScale = Lerp(harfObj->localScale, {0.01f, 0.01f, 1}, 0.1f);
      const float hedef[4] = {38, 4, 0, 220};
      float* ch[4] = {&t.color.r, &t.color.g, &t.color.b, &t.color.a};
      for (int i = 0; i < 4; ++i) {
        float b = Kanal(*ch[i]);
        b = std::trunc(b + (hedef[i] - b) * 0.08f);
        *ch[i] = b / 255.0f;
      }
      ++t.version;
    }
  }
  // 2. A finger on the board freezes every box.
  if (o.dokunmaMi) return;
  const Vec3 tam{o.fKutuScaleX, o.fKutuScaleY, 1};
  if (durum == KutuDurumu::Geliyor) {
    if (yeniY >= 8) {
      gameObject->localScale = {0.0001f, 0.0001f, 0};
      gameObject->localPosition = {static_cast<float>(konumX), static_cast<float>(yeniY), 0.7f - 0.1f * yeniY};
      konumY = yeniY;
      colliderAcik = false;
      durum = KutuDurumu::Duruyor;
    } else if (bekleSay > 0) {
      bekleSay -= dt;
    } else {
      gameObject->localScale = Lerp(gameObject->localScale, {0.3f, 0.3f, 1}, 0.2f);
      if (gameObject->localScale.x > o.fKutuScaleX) {
        gameObject->localScale = tam;
        durum = KutuDurumu::Dusuyor;
        ++o.hareketliKutuSayisi;
        colliderAcik = true;
        if (kutuNo >= 56 && o.goIsaretGK.size() > static_cast<size_t>(kutuNo - 56))
          o.goIsaretGK[static_cast<size_t>(kutuNo - 56)]->Hide();
      } else {
        colliderAcik = false;
      }
      int alpha = static_cast<int>(gameObject->localScale.x * 245 / o.fKutuScaleX + 10) % 256;
      gameObject->Sprite().color = {1, 1, 1, static_cast<float>(alpha) / 255.0f};
    }
  } else if (durum == KutuDurumu::Dusuyor && o.oyunModu == OyunModu::Oyunda) {
    if (fDusSay > 0) {
      fDusSay -= dt;
    } else if (gameObject->localPosition.y > static_cast<float>(yeniY) + 0.16f) {
      if (konumY >= 8) {
        // A hidden top box sent into the board enters its top row first.
        --o.hareketliKutuSayisi;
        gameObject->localScale = {0.0001f, 0.0001f, 0};
        konumY = o.ebatY - 1;
        gameObject->localPosition = {gameObject->localPosition.x, static_cast<float>(konumY), 0.7f - 0.1f * yeniY};
        durum = KutuDurumu::Geliyor;
        bekleSay = PingPong(static_cast<float>(konumX), 2) * 0.08f + 0.16f;
      } else if (gameObject->localScale.x > 0.7f * o.fKutuScaleX) {
        gameObject->localPosition.y -= 0.16f;
      }
      engine->timeScale = o.TEST_MODU ? 100.0f : 1.7f;
    } else {
      engine->timeScale = 1;
      konumY = yeniY;
      gameObject->localPosition = {static_cast<float>(konumX), static_cast<float>(yeniY), 0.7f - 0.1f * yeniY};
      if (o.sesAcikMi && o.sesler.size() > 1) {
        AudioSource& a = o.sesler[1]->Audio();
        if (!(a.IsPlaying() && a.Time() <= 0.04f)) {
          a.pitch = 0.98f;
          a.volume = 0.6f;
          a.Play();
        }
      }
      --o.hareketliKutuSayisi;
      NormalOl();
    }
  }
}

void KutuKod::RenkVer(int bMod) {
  if (harfObj) {
    harfObj->Text().color = bMod == 1 ? kKirmizi : kYesil;
    ++harfObj->Text().version;
  }
  fRenkSay = 2.5f;
}

void KutuKod::Salla() {
  if (!harfObj) return;
  // A second call during a shake must not store the displaced position as the resting place.
  if (fSallaSay <= 0) vHarfYeri = harfObj->localPosition;
  fSallaSay = kSallaSure;
  gameObject->Sprite().color = kKizarik;
}

void KutuKod::NormalOl() {
  gameObject->Sprite().color = kBeyaz;
  durum = KutuDurumu::Duruyor;
  if (kutuNo >= 56) return;
  if (vidaliMi) {
    VidaliOl(false);
  } else if (imVida) {
    imVida->Hide();
  }
}

void KutuKod::VidaliOl(bool bosMu) {
  gameObject->Sprite().color = kBeyaz;
  vidaliMi = true;
  if (imVida) {
    imVida->Show();
    imVida->Sprite().picture = bosMu ? "screw-middle" : "screw";
  }
  if (bosMu) {
    HarfYaz(" ");
    durum = KutuDurumu::Vidali;
  }
}

void KutuKod::Basildi() {
  if (durum == KutuDurumu::Vidali || !oyunKod) return;
  OyunYK& o = *oyunKod;
  if (DokunmaSerbest()) {
    o.dokunmaMi = true;
    o.cevapSecilenKutular.clear();
    o.cevap->Text().Set("");
    SeciliOl();
  }
  o.goKelimeListesi->Hide();
}

void KutuKod::Girildi() {
  if (durum == KutuDurumu::Vidali || !oyunKod) return;
  OyunYK& o = *oyunKod;
  if (!o.dokunmaMi || !DokunmaSerbest() || o.secilenler.empty()) return;
  const Vec3& son = o.secilenler.back();
  int d = std::abs(static_cast<int>(son.x) - konumX) + std::abs(static_cast<int>(son.y) - konumY);
  if (d == 1) SeciliOl();
}

void KutuKod::Birakildi() {
  if (!oyunKod) return;
  OyunYK& o = *oyunKod;
  if (o.dokunmaMi && o.oyunModu == OyunModu::Oyunda && o.hareketliKutuSayisi <= 0) {
    gameObject->Sprite().color = kBeyaz;
    o.dokunmaMi = false;
    o.SecimBitti(false, false);
  }
}

void KutuKod::SeciliOl() {
  OyunYK& o = *oyunKod;
  if (durum == KutuDurumu::Secili) {
    if (o.secilenler.size() < 2 || static_cast<int>(o.secilenler[o.secilenler.size() - 2].z) != kutuNo) return;
  } else if (durum != KutuDurumu::Duruyor) {
    return;
  }
  o.goKelimeBilgi->Hide();
  LineRenderer& line = o.cizgi->Line();
  std::string cevap = o.cevap->Text().text;
  if (durum == KutuDurumu::Secili) {
    int son = static_cast<int>(o.secilenler.back().z);
    o.secilenler.pop_back();
    if (!line.points.empty()) line.points.pop_back();
    cevap = utf8::SonuSil(cevap);
    o.cevap->Text().Set(cevap);
    if (son >= 0 && son < 63 && o.kutuKod[static_cast<size_t>(son)]) o.kutuKod[static_cast<size_t>(son)]->NormalOl();
    if (o.cevapSecilenKutular.size() >= 3) o.cevapSecilenKutular.resize(o.cevapSecilenKutular.size() - 3);
    Log(o.cevapSecilenKutular);
  } else {
    o.secilenler.push_back({static_cast<float>(konumX), static_cast<float>(konumY), static_cast<float>(kutuNo)});
    o.cevap->Text().Set(cevap + Harf());
    char no[4];
    std::snprintf(no, sizeof no, "%02d", kutuNo);
    o.cevapSecilenKutular += "*";
    o.cevapSecilenKutular += no;
    line.points.resize(o.secilenler.size());
    Vec3 p = harfObj ? harfObj->WorldPosition() : gameObject->WorldPosition();
    p.z += 1;
    line.points.back() = p;
    gameObject->Sprite().color = kSecili;
    durum = KutuDurumu::Secili;
  }
  if (line.points.size() == 1) line.points.push_back(line.points[0]);
  if (o.sesAcikMi && o.sesler.size() > 1) {
    AudioSource& a = o.sesler[1]->Audio();
    a.pitch = (static_cast<float>(o.secilenler.size()) + 4) * 0.3f;
    a.volume = 0.3f;
    a.Play();
  }
}

}  // namespace lr
