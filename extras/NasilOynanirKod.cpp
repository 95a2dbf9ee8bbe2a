#include "extras/NasilOynanirKod.h"

#include <cmath>

#include "core/OyunYK.h"
#include "engine/Engine.h"

namespace lr {

namespace {
// The tutorial finger's speeds (world units per fixed step): a jump to the
// word's first letter, then a glide from letter to letter.
constexpr float kAtla = 0.9f, kKay = 0.09f, kVardi = 0.2f;
const Color kSonuk{1, 1, 1, 1};
const Color kParlak{1, 0.86f, 0.35f, 1};
}  // namespace

std::string NasilOynanirKod::Kelime(const std::string& sDil) { return TurkceMi(sDil) ? "ARI" : "CAT"; }

void NasilOynanirKod::Awake() {
  Scene& sc = engine->GetScene();
  oyunKod = sc.FindBehaviour<OyunYK>();
  for (size_t k = 0; k < 3; ++k) {
    kutular[k] = gameObject->FindChild("susNasilKutu" + std::to_string(k));
    harfler[k] = gameObject->FindChild("susNasilHarf" + std::to_string(k));
  }
  parmak = gameObject->FindChild("susNasilParmak");
}

void NasilOynanirKod::OnEnable() { Kur(); }

void NasilOynanirKod::Kur() {
  vMevkiler.clear();
  bSay = 0;
  if (!parmak || !oyunKod) return;
  const std::string harf = Kelime(oyunKod->sDil);  // plain letters, one byte each
  for (size_t k = 0; k < 3; ++k) {
    if (!harfler[k]) return;
    if (k < harf.size()) harfler[k]->Text().Set(harf.substr(k, 1));
    Vec3 p = harfler[k]->WorldPosition();
    vMevkiler.push_back({p.x, p.y, k == 0 ? kAtla : kKay});
    Yak(k, false);
  }
  parmak->SetWorldPosition({vMevkiler[0].x, vMevkiler[0].y, parmak->WorldPosition().z});
  bSay = 1;
  Yak(0, true);
}

void NasilOynanirKod::Yak(size_t k, bool acik) {
  if (kutular[k] && kutular[k]->HasImage()) kutular[k]->Image().color = acik ? kParlak : kSonuk;
}

void NasilOynanirKod::FixedUpdate() {
  if (vMevkiler.empty() || !parmak || !gameObject->ActiveInHierarchy()) return;
  // The letters' places now: the panel may still be growing into view.
  for (size_t k = 0; k < vMevkiler.size(); ++k) {
    Vec3 h = harfler[k]->WorldPosition();
    vMevkiler[k].x = h.x, vMevkiler[k].y = h.y;
  }
  const Vec3 hedef = vMevkiler[bSay % vMevkiler.size()];
  Vec3 p = parmak->WorldPosition();
  if (std::fabs(p.x - hedef.x) >= kVardi || std::fabs(p.y - hedef.y) >= kVardi) {
    Vec3 q = MoveTowards({p.x, p.y, 0}, {hedef.x, hedef.y, 0}, hedef.z);
    parmak->SetWorldPosition({q.x, q.y, p.z});
    return;
  }
  // Arrived: this box lights up; after the last the finger jumps back and
  // the trace starts again.
  if (bSay == 0)
    for (size_t k = 1; k < 3; ++k) Yak(k, false);
  Yak(bSay, true);
  bSay = (bSay + 1) % vMevkiler.size();
}

}  // namespace lr
