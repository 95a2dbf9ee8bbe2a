#include "app/Bulmaca.h"

#include "app/Oyun.h"
#include "core/KutuKod.h"
#include "core/OyunYK.h"

namespace lr {

namespace {

class OturumBulmacasi final : public Bulmaca {
 public:
  explicit OturumBulmacasi(std::unique_ptr<OyunOturumu> s) : s_(std::move(s)), h_(s_->Backend()), o_(s_->Oyun()) {}

  bool DosyalarTamamMi() const override { return o_.BolumlerTamamMi() && o_.BonusTamamMi(); }
  std::string BolumMetni(int no) const override { return o_.bolumText(no, false); }

  void BolumAc(int no, bool bonus) override {
    Sifirla();
    o_.iOyunCesit = bonus ? 4 : 0;
    if (bonus) o_.veri.bonusBolum = no;
    o_.BolumAc(no);
  }
  void SatirAc(const std::string& satir) override {
    Sifirla();
    o_.iOyunCesit = 0;
    o_.sTestBolum = satir;
    o_.BolumAc(30);
  }

  void KareOynat(int n) override { h_.RunFrames(n); }
  bool Bekle(const std::function<bool()>& kosul, int enCokKare) override { return h_.RunUntil(kosul, enCokKare); }
  bool Gorunur(const std::string& nesne) const override { return h_.Visible(nesne); }
  bool Bas(const std::string& buton) override { return h_.Press(buton); }
  std::string AcikPaneller() const override {
    std::string acik;
    for (const auto& ob : h_.GetScene().Objects())
      if (ob->Name().rfind("panel", 0) == 0 && ob->ActiveInHierarchy()) acik += " " + ob->Name();
    return acik;
  }

  void Dokun(int kutu) override { h_.Touch(Kutu(kutu)); }
  void Gir(int kutu) override { h_.Enter(Kutu(kutu)); }
  void Birak() override { h_.Release(); }

  bool Durgun() const override { return s_->TahtaDurgunMu(); }
  bool Oynaniyor() const override { return o_.oyunModu == OyunModu::Oyunda; }
  bool BilgiEkraniMi() const override { return o_.bilgiEkraniMi; }
  bool PopupEfektMi() const override { return o_.popupEfektMi; }
  const std::vector<std::string>& TumKelimeler() const override { return o_.tumKelimeler; }
  const std::vector<std::string>& KalanKelimeler() const override { return o_.kalanKelimeler; }
  const std::vector<std::string>& KelimeSorulari() const override { return o_.kelimeSorulari; }
  int YirtikKelimeSayisi() const override { return o_.iYirtikKelimeSay; }
  bool KendiliginPatlamaVarMi() const override { return !o_.sOtoPatlaKelime.empty() || o_.fOtoPatlat != 0; }
  const std::string& SecilenKutular() const override { return o_.cevapSecilenKutular; }
  int KutuDurumu(int kutu) const override { return Sayi(o_.Kutu(kutu).durum); }
  bool KutuGorunurMu(int kutu) const override { return Kutu(kutu)->ActiveInHierarchy(); }
  bool KutuAcikMi(int kutu) const override { return Kutu(kutu)->ActiveSelf(); }
  bool MaskotYuruyorMu() const override { return !o_.maskotYol.empty(); }

 private:
  SceneObject* Kutu(int n) const { return o_.kutu[static_cast<size_t>(n)]; }

  // Puts the session back to a quiet board between levels.
  void Sifirla() {
    h_.Release();
    o_.StopAllSequences();
    o_.oyunModu = OyunModu::Oyunda;
    o_.bilgiEkraniMi = false;
    o_.dokunmaMi = false;
    o_.hareketliKutuSayisi = 0;
    o_.kutuKaydi.clear();
    o_.silinenKelimeler = "*";
    o_.panelBolumSonu->Hide();
    h_.Eng().timeScale = 1;
  }

  std::unique_ptr<OyunOturumu> s_;
  Headless& h_;
  OyunYK& o_;
};

}  // namespace

std::unique_ptr<Bulmaca> Bulmaca::Ac(const std::string& edition, const std::string& icerik, std::string& hata) {
  OyunAyarlari a;
  a.edition = edition;
  a.memoryOnly = true;
  a.offline = true;
  a.realNetwork = false;
  a.contentDir = icerik;
  a.fixedTime = MakeLocalTime(2026, 1, 5, 10, 0, 0);
  auto s = MenudeOturum(a, hata);
  if (!s) return nullptr;
  // Into the game screen the way a player gets there (today's rank screen
  // counts as seen, so Play opens the level).
  OyunYK& o = s->Oyun();
  Headless& h = s->Backend();
  h.Pref().SetString("svytrh", h.Eng().LocalClock().Format("dd / MM / yyyy"));
  if (!h.Press("goPlayButon") || !h.RunUntil([&] { return !o.panelGecis->ActiveInHierarchy(); }, 40 * 20) ||
      !o.panelOyun->ActiveInHierarchy()) {
    hata = "the play button did not open the game screen";
    return nullptr;
  }
  return std::make_unique<OturumBulmacasi>(std::move(s));
}

}  // namespace lr
