#include "core/CicekBaglantisi.h"

#include "core/OyunYK.h"

namespace lr {

namespace {

class OyununBahcesi final : public CicekOyunu {
 public:
  explicit OyununBahcesi(OyunYK& o) : o_(o) {}

  Veri& Kayit() override { return o_.veri; }
  bool KayitYaz() override { return o_.VeriYaz(); }
  void JetonYazisiniGuncelle() override { o_.JetonYaziGuncelle(); }

  bool TurkceMi() const override { return o_.TurkceMi(); }
  bool MenudeMi() const override { return o_.oyunModu == OyunModu::Menu; }
  bool OynaniyorMu() const override { return o_.oyunModu == OyunModu::Oyunda; }
  bool KelimeKaldiMi() const override { return !o_.kalanKelimeler.empty(); }
  bool UcanVarMi() const override { return o_.UcanVarMi(false); }
  bool DokunmaKapaliMi() const override { return o_.dokunmaMi; }
  bool OyunEkraniAcikMi() const override { return o_.panelOyun->ActiveInHierarchy(); }
  bool SeviyeninSonBolumuMu() const override { return o_.seviyeninSonBolumuMu; }
  const std::string& Yazi(size_t n) const override { return o_.sYaz.at(n); }

  SceneObject* Kutlama() const override { return o_.panelKutlama; }
  SceneObject* YeniSeviyeGecisi() const override { return o_.goYeniSeviyeGecis; }
  SceneObject* YeniCicekGecisi() const override { return o_.goYeniCicekGecis; }
  SceneObject* HavaiFisek() const override { return o_.psHavaiFisek; }
  SceneObject* PatlamaEfekti(size_t n) const override { return n < o_.patlama.size() ? o_.patlama[n] : nullptr; }

  void DokunmayiKapat(bool kapali) override { o_.dokunmaMi = kapali; }
  void BilgiEkrani(bool acik) override { o_.bilgiEkraniMi = acik; }
  void SeviyeGecisindeCiftOdul() override { o_.seviyeGecisdeCiftOdulMu = true; }
  void SesCal(const std::string& klip) override { o_.SesCal(klip); }
  void PopupGoster(int mod, const std::string& baslik, const std::string& yazi, const std::string& buton) override {
    o_.PopupGoster(mod, baslik, yazi, buton, false);
  }
  void OdulVideosuIste(int tur) override { o_.OdulReklamIste(tur); }
  void BolumSonuMuKontrol() override { o_.BolumSonuMuKontrol(); }
  void PlayButon() override { o_.PlayButon(); }

 private:
  OyunYK& o_;
};

}  // namespace

std::unique_ptr<CicekOyunu> CicekBaglantisi(OyunYK& oyun) { return std::make_unique<OyununBahcesi>(oyun); }

}  // namespace lr
