#pragma once
// Desktop platform services: reminders, sharing, the kept account password
// and the consent form's service. Each has a narrow interface, the desktop
// implementation and a recording one for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Prefs.h"

namespace lr {

class Engine;

// ---- Local notifications ----
struct ZamanliBildirim {
  int64_t zaman = 0;       // when it is due, seconds of the local calendar (CalendarSeconds)
  int64_t tekrar = 0;      // repeat interval, seconds
  std::string baslik, metin, veri;
};

class BildirimServisi {
 public:
  virtual ~BildirimServisi() = default;
  virtual void Baslat() = 0;
  virtual void HepsiniIptal() = 0;
  virtual void Zamanla(const ZamanliBildirim& b) = 0;
  // Shows what is due at `simdi` (called while the game runs).
  virtual void Denetle(int64_t simdi) { (void)simdi; }
  virtual std::vector<ZamanliBildirim> Bekleyenler() const = 0;
};

// The schedule lives in a file of the data folder; due reminders go to the
// desktop's notification service (notify-send, started without a shell).
// Without that program the schedule is kept and nothing is shown.
class MasaustuBildirim : public BildirimServisi {
 public:
  explicit MasaustuBildirim(std::string klasor);
  void Baslat() override;
  void HepsiniIptal() override;
  void Zamanla(const ZamanliBildirim& b) override;
  void Denetle(int64_t simdi) override;
  std::vector<ZamanliBildirim> Bekleyenler() const override { return liste_; }

 private:
  void Kaydet();
  std::string dosya_;
  std::vector<ZamanliBildirim> liste_;
  bool yuklendi_ = false;
};

class KayitliBildirim : public BildirimServisi {
 public:
  void Baslat() override { olaylar.push_back("init"); }
  void HepsiniIptal() override { olaylar.push_back("cancel"); liste.clear(); }
  void Zamanla(const ZamanliBildirim& b) override { olaylar.push_back("schedule"); liste.push_back(b); }
  std::vector<ZamanliBildirim> Bekleyenler() const override { return liste; }
  std::vector<std::string> olaylar;
  std::vector<ZamanliBildirim> liste;
};

// Reads and writes the schedule file's text (also for tests).
std::string BildirimleriYaz(const std::vector<ZamanliBildirim>& l);
std::vector<ZamanliBildirim> BildirimleriOku(const std::string& metin);

// ---- Sharing ----
class PaylasimServisi {
 public:
  virtual ~PaylasimServisi() = default;
  // A plain-text send action, optionally to WhatsApp only, with a chooser
  // title. True when the text went somewhere the player can take it from
  // (the clipboard, a share sheet).
  virtual bool Gonder(const std::string& metin, bool whatsAppMi, const std::string& secimBasligi) = 0;
};

// The desktop: the text goes to the clipboard (the window's own clipboard,
// else wl-copy, xclip or xsel, fed on standard input, no shell); for
// WhatsApp its web share link opens. The engine's services are read when a
// share happens: the window installs its clipboard and links after start.
class MasaustuPaylasim : public PaylasimServisi {
 public:
  MasaustuPaylasim(const Engine& engine, std::string whatsAppKok) : engine_(engine), whatsApp_(std::move(whatsAppKok)) {}
  bool Gonder(const std::string& metin, bool whatsAppMi, const std::string& secimBasligi) override;

 private:
  const Engine& engine_;
  std::string whatsApp_;
};

class KayitliPaylasim : public PaylasimServisi {
 public:
  struct Paylasim {
    std::string metin, baslik;
    bool whatsApp = false;
  };
  bool Gonder(const std::string& metin, bool whatsAppMi, const std::string& secimBasligi) override {
    gonderilenler.push_back({metin, secimBasligi, whatsAppMi});
    return true;
  }
  std::vector<Paylasim> gonderilenler;
};

// Escapes a text for a URI query value (RFC 3986 unreserved kept).
std::string UriKacis(const std::string& s);

// ---- The account password, encrypted at rest ----
// A 32-byte key of this device lives in the data folder (owner-only file);
// the preference holds "enc1:" + base64(nonce | secretbox). A password found
// in the clear is read and moved into the encrypted form.
class SifreKasasi {
 public:
  explicit SifreKasasi(std::string klasor);
  std::string Oku(Prefs& p, const std::string& anahtar);
  void Yaz(Prefs& p, const std::string& anahtar, const std::string& sifre);
  bool AnahtarVar() const { return anahtarVar_; }

 private:
  bool AnahtarHazirla();
  std::string klasor_;
  unsigned char anahtar_[32] = {};
  bool anahtarVar_ = false;
  bool denendi_ = false;
};

// Six decimal digits from 100000 to 999998, from the system's secure source.
std::string GuvenliSifre();

// ---- Consent ----
class OnayServisi {
 public:
  enum class Durum { Bilinmiyor, Gerekli, GerekliDegil, Alindi };
  virtual ~OnayServisi() = default;
  virtual void BilgiGuncelle(std::function<void(const std::string& hata)> bitti) = 0;
  virtual bool FormVarMi() const = 0;
  virtual void FormYukle(std::function<void(const std::string& hata)> bitti) = 0;
  virtual Durum GetDurum() const = 0;
  virtual void FormGoster(std::function<void(const std::string& hata)> kapandi) = 0;
};

}  // namespace lr
