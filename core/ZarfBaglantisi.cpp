#include "core/ZarfBaglantisi.h"

#include "core/OyunYK.h"

namespace lr {

namespace {

class OyununZarfi final : public ZarfOyunu {
 public:
  explicit OyununZarfi(OyunYK& o) : o_(o) {}

  bool BolumSonuMu() const override { return o_.oyunModu == OyunModu::BolumSonu; }
  bool LabirentBolumMu() const override { return o_.labirentBolumMu; }
  bool KelimeKaldiMi() const override { return !o_.kalanKelimeler.empty(); }
  bool UcanVarMi() const override { return o_.UcanVarMi(false); }
  bool TurkceMi() const override { return o_.TurkceMi(); }
  int64_t Jeton() const override { return o_.veri.Coins(); }
  const std::string& Yazi(size_t n) const override { return o_.sYaz.at(n); }

  SceneObject* Ates() const override { return o_.ates; }
  SceneObject* EkstraAtes() const override { return o_.extrAtes; }
  SceneObject* HavaiFisek() const override { return o_.psHavaiFisek; }
  SceneObject* PatlamaEfekti(size_t n) const override { return n < o_.patlama.size() ? o_.patlama[n] : nullptr; }
  void ParcalariGizle(size_t enCok) override {
    for (size_t i = 0; i < o_.parca.size() && i < enCok; ++i) o_.parca[i]->Hide();
  }

  void SesCal(const std::string& klip) override { o_.SesCal(klip); }
  void BalonMesaj(int konum, float sure, const std::string& mesaj) override { o_.BalonMesaj(konum, sure, mesaj); }
  void PopupGoster(int mod, const std::string& baslik, const std::string& yazi, const std::string& buton) override {
    o_.PopupGoster(mod, baslik, yazi, buton, false);
  }
  void JetonKazandir(int artis) override { o_.JetonArttir(artis, true); }
  void OdulVideosuIste(int tur) override { o_.OdulReklamIste(tur); }

 private:
  OyunYK& o_;
};

}  // namespace

std::unique_ptr<ZarfOyunu> ZarfBaglantisi(OyunYK& oyun) { return std::make_unique<OyununZarfi>(oyun); }

}  // namespace lr
