#include "extras/ParmakKod.h"

#include <cmath>

#include "core/OyunYK.h"
#include "core/KutuKod.h"
#include "engine/Engine.h"

namespace lr {

namespace {
// A box the finger's trace passes over glows as a traced box does, a shade
// paler: the player sees which letters the finger spells.
constexpr Color kIzRengi{1, 0.96f, 0.72f, 1};
constexpr Color kBeyaz{1, 1, 1, 1};
}  // namespace

void ParmakKod::Awake() { oyunKod = engine->GetScene().FindBehaviour<OyunYK>(); }

void ParmakKod::Start() { ModGuncelle(1); }

// Where the letter of box k will rest: a box still falling into its row is
// counted at that row, so the path fits the board the player will trace.
static Vec3 HarfYeri(OyunYK& o, int k) {
  SceneObject* harf = o.goKutuHarf[static_cast<size_t>(k)];
  if (!harf) return {};
  Vec3 p = harf->WorldPosition();
  if (KutuKod* kk = o.kutuKod[static_cast<size_t>(k)]; kk && o.tablo)
    p.y += (static_cast<float>(kk->yeniY) - kk->gameObject->localPosition.y) * o.tablo->LossyScale().y;
  return p;
}

// The boxes the trace lit go back to white (those the player has not taken
// meanwhile: a selected, falling or screwed box keeps its own colour).
void ParmakKod::IziSondur() {
  if (oyunKod)
    for (int k : yananlar)
      if (KutuKod* kk = oyunKod->kutuKod[static_cast<size_t>(k)];
          kk && kk->durum == KutuDurumu::Duruyor && !kk->vidaliMi && kk->gameObject->HasSprite())
        kk->gameObject->Sprite().color = kBeyaz;
  yananlar.clear();
}

void ParmakKod::ModGuncelle(int bMod) {
  IziSondur();
  hareketMi = false;
  vMevkiler.clear();
  vKutular.clear();
  if (!oyunKod || !oyunKod->tablo || !oyunKod->tablo->ActiveInHierarchy()) return;
  OyunYK& o = *oyunKod;
  auto at = [](Vec3 p, float speed, float dx = 0, float dy = 0) { return Vec3{p.x + dx, p.y + dy, speed}; };
  const Vec3 T = o.txKonu->WorldPosition(), H = o.btnIpucu->WorldPosition();
  // The trace of the word the player is to find now, box by box: the
  // finger jumps to its first letter and glides along the others. (On the
  // shipped first levels this is the path of the word the tutorial names;
  // taking it from the level keeps the finger on the real board whichever
  // word was found first.)
  std::vector<Vec3> iz;
  std::vector<int> izKutu;
  if (!o.kalanKelimeNolar.empty()) {
    const std::string& yol = o.kalanKelimeNolar.front();
    for (size_t i = 0; i + 1 < yol.size(); i += 2) {
      int k = (yol[i] - '0') * 10 + (yol[i + 1] - '0');
      if (k < 0 || k > 62) continue;
      iz.push_back(at(HarfYeri(o, k), iz.empty() ? 0.9f : 0.09f));
      izKutu.push_back(k);
    }
  }
  const std::vector<Vec3> konu = {at(T, 0.9f, -2, -2.3f), at(T, 0.14f, 2, -2.3f), at(T, 0.18f, -2, -2.3f),
                                  at(T, 0.14f, 2, -2.3f)};
  if (bMod == 1 || bMod == 2) {
    vMevkiler = konu;
    vKutular.assign(konu.size(), -1);
    for (int r = 0; r < 2; ++r) {
      vMevkiler.insert(vMevkiler.end(), iz.begin(), iz.end());
      vKutular.insert(vKutular.end(), izKutu.begin(), izKutu.end());
    }
  } else if (bMod == 3) {
    vMevkiler = {at(H, 0.9f, 0, -1), at(H, 0.05f), at(H, 0.05f, 0, -1), at(H, 0.05f)};
    vKutular.assign(vMevkiler.size(), -1);
    vMevkiler.insert(vMevkiler.end(), iz.begin(), iz.end());
    vKutular.insert(vKutular.end(), izKutu.begin(), izKutu.end());
  }
  if (vMevkiler.size() < 2) return;
  gameObject->SetWorldPosition({vMevkiler[0].x, vMevkiler[0].y, 0});
  bSay = 1;
  hareketMi = true;
}

void ParmakKod::FixedUpdate() {
  // The finger steps aside while the player traces and while a panel or the
  // word list covers the board: it never lies over what the player reads.
  if (oyunKod && gameObject->HasImage()) {
    const bool ortuluMu = oyunKod->bilgiEkraniMi || oyunKod->dokunmaMi ||
                          (oyunKod->goKelimeListesi && oyunKod->goKelimeListesi->ActiveSelf());
    gameObject->Image().color.a = ortuluMu ? 0.0f : 1.0f;
    if (ortuluMu) IziSondur();
  }
  if (!hareketMi || vMevkiler.empty()) {
    IziSondur();
    return;
  }
  const size_t i = bSay % vMevkiler.size();
  const Vec3 hedef = vMevkiler[i];
  Vec3 p = gameObject->WorldPosition();
  if (std::fabs(p.x - hedef.x) >= 0.2f || std::fabs(p.y - hedef.y) >= 0.2f) {
    gameObject->SetWorldPosition(MoveTowards({p.x, p.y, 0}, {hedef.x, hedef.y, 0}, hedef.z));
    return;
  }
  // At a waypoint: a box of the trace lights up as the finger reaches it;
  // the trace goes dark where the finger jumps to start it again.
  const int k = i < vKutular.size() ? vKutular[i] : -1;
  const bool izBasi = k < 0 || vMevkiler[i].z > 0.5f;
  if (izBasi) IziSondur();
  const bool gorunurMu = oyunKod && gameObject->HasImage() && gameObject->Image().color.a > 0.5f;
  if (k >= 0 && gorunurMu) {
    if (KutuKod* kk = oyunKod->kutuKod[static_cast<size_t>(k)];
        kk && kk->durum == KutuDurumu::Duruyor && !kk->vidaliMi && kk->gameObject->HasSprite()) {
      kk->gameObject->Sprite().color = kIzRengi;
      yananlar.push_back(k);
    }
  }
  bSay = static_cast<uint8_t>((bSay + 1) % vMevkiler.size());
}

}  // namespace lr
