/*
 * Leads its object round a closed loop of waypoints to point things out on the board. ModGuncelle
 * rebuilds the loop for a mode from the current positions of the topic, the hint button and letter
 * boxes, and FixedUpdate walks it step by step. The two share vMevkiler, bSay and hareketMi. Awake
 * has to find the board object first, or the finger stays still.
 */
#include "extras/ParmakKod.h"

#include <cmath>

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

void ParmakKod::Awake() { oyunKod = engine->GetScene().FindBehaviour<OyunYK>(); }

void ParmakKod::Start() { ModGuncelle(1); }

// Motion stays off unless a mode yields at least two waypoints, so an unknown mode or a hidden
// board stops the finger.
void ParmakKod::ModGuncelle(int bMod) {
  hareketMi = false;
  vMevkiler.clear();
  if (!oyunKod || !oyunKod->tablo || !oyunKod->tablo->ActiveInHierarchy()) return;
  OyunYK& o = *oyunKod;
  auto at = [](Vec3 p, float speed, float dx = 0, float dy = 0) { return Vec3{p.x + dx, p.y + dy, speed}; };
  auto B = [&](int k) { return o.goKutuHarf[static_cast<size_t>(k)] ? o.goKutuHarf[static_cast<size_t>(k)]->WorldPosition() : Vec3{}; };
  const Vec3 T = o.txKonu->WorldPosition(), H = o.btnIpucu->WorldPosition();
  const std::vector<Vec3> konu = {at(T, 0.9f, -2, -2.3f), at(T, 0.14f, 2, -2.3f), at(T, 0.18f, -2, -2.3f),
                                  at(T, 0.14f, 2, -2.3f)};
  if (bMod == 1) {
    vMevkiler = konu;
    for (int r = 0; r < 2; ++r)
      for (Vec3 v : {at(B(2), 0.9f), at(B(1), 0.09f), at(B(9), 0.09f), at(B(17), 0.09f, 0.5f)}) vMevkiler.push_back(v);
  } else if (bMod == 2) {
    vMevkiler = konu;
    for (int r = 0; r < 2; ++r)
      for (Vec3 v : {at(B(0), 0.9f), at(B(8), 0.09f), at(B(10), 0.09f), at(B(18), 0.09f), at(B(16), 0.09f, 0, -0.5f)})
        vMevkiler.push_back(v);
  } else if (bMod == 3) {
    vMevkiler = {at(H, 0.9f, 0, -1), at(H, 0.05f), at(H, 0.05f, 0, -1), at(H, 0.05f),
                 at(B(9), 0.9f),     at(B(17), 0.09f), at(B(16), 0.09f), at(B(8), 0.09f)};
  }
  if (vMevkiler.size() < 2) return;
  // The finger is placed on waypoint 0, hence the first target is 1.
  gameObject->SetWorldPosition({vMevkiler[0].x, vMevkiler[0].y, 0});
  bSay = 1;
  hareketMi = true;
}

void ParmakKod::FixedUpdate() {
  if (!hareketMi || vMevkiler.empty()) return;
  const Vec3 hedef = vMevkiler[bSay % vMevkiler.size()];
  Vec3 p = gameObject->WorldPosition();
  // Within 0.2 on both axes counts as arrival; the modulo then leads from the last waypoint back
  // to the first.
  if (std::fabs(p.x - hedef.x) >= 0.2f || std::fabs(p.y - hedef.y) >= 0.2f) {
    gameObject->SetWorldPosition(MoveTowards({p.x, p.y, 0}, {hedef.x, hedef.y, 0}, hedef.z));
  } else {
    bSay = static_cast<uint8_t>((bSay + 1) % vMevkiler.size());
  }
}

}  // namespace lr
