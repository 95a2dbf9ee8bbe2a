#include "services/Onay.h"

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/Servisler.h"

namespace lr {

// "gdprOnay": 0 not answered, 1 agreed, 2 declined.
void OyunIciOnay::BilgiGuncelle(std::function<void(const std::string&)> bitti) { bitti(""); }

void OyunIciOnay::FormYukle(std::function<void(const std::string&)> bitti) {
  if (!form_) {
    bitti("no consent form in this build");
    return;
  }
  yuklendi_ = true;
  bitti("");
}

OnayServisi::Durum OyunIciOnay::GetDurum() const {
  if (!gerekli_) return Durum::GerekliDegil;
  // A refusal (2) counts as Alindi too: the status says that an answer exists, not which one.
  return prefs_.GetInt("gdprOnay", 0) == 0 ? Durum::Gerekli : Durum::Alindi;
}

void OyunIciOnay::FormGoster(std::function<void(const std::string&)> kapandi) {
  if (!yuklendi_ || !form_) {
    kapandi("the form is not loaded");
    return;
  }
  // One load allows one showing; FormYukle must run again before the next.
  yuklendi_ = false;
  kapandi_ = std::move(kapandi);
  form_->Show();
}

void OyunIciOnay::Cevap(bool kabul) {
  // Presses count only while the form is visible, so a second press cannot change the answer.
  if (!form_ || !form_->ActiveSelf()) return;
  prefs_.SetInt("gdprOnay", kabul ? 1 : 2);
  prefs_.Save();
  form_->Hide();
  // The answer must be saved before this call, because the callback asks GetDurum again and would
  // otherwise reopen the form. The callback is moved to a local first, since it may lead to
  // FormGoster, which assigns kapandi_.
  if (auto f = std::move(kapandi_)) f("");
}

GDPRSKod::GDPRSKod() {
  BindOp("OnayButon", [this](const std::string& a) {
    // Only "1" agrees; other arguments decline. With a different consent service the cast gives
    // null and the press does nothing.
    if (auto* o = dynamic_cast<OyunIciOnay*>(servisler ? servisler->onay.get() : nullptr)) o->Cevap(a == "1");
  });
}

void GDPRSKod::Start() {
  OyunYK* oyun = engine->GetScene().FindBehaviour<OyunYK>();
  servisler = ServisleriAl(*engine, oyun ? oyun->sDil : "ENG");
  if (!servisler->onay)
    servisler->onay = std::make_unique<OyunIciOnay>(engine->Pref(), servisler->ayar.onayGerekli,
                                                    engine->GetScene().Find("panelOnay"));
  if (SceneObject* tx = engine->GetScene().Find("txOnay")) {
    const bool tur = TurkceMi(oyun);
    tx->Text().Set(tur ? "Ödüllü videoları kendi ağlarımızdan gösteriyor ve bu cihazda hangilerini izlediğinizi "
                         "sayıyoruz.\n\nKabul ediyor musunuz? İki durumda da oyunun tamamı ücretsiz kalır."
                       : "We show reward videos from our own networks and count on this device which ones you "
                         "watched.\n\nDo you agree? Either way the whole game stays free.");
  }
  OnayServisi* s = servisler->onay.get();
  s->BilgiGuncelle([this, s](const std::string& hata) {
    if (!hata.empty()) {
      Log("consent: " + hata);
      return;
    }
    if (s->FormVarMi()) FormYukle();
  });
}

void GDPRSKod::FormYukle() {
  OnayServisi* s = servisler->onay.get();
  s->FormYukle([this, s](const std::string& hata) {
    if (!hata.empty()) {
      Log("consent: " + hata);
      return;
    }
    _consentForm = s;
    if (s->GetDurum() != OnayServisi::Durum::Gerekli) return;
    s->FormGoster([this](const std::string& h) {
      if (!h.empty()) {
        Log("consent: " + h);
        return;
      }
      // Loads again after the close. GetDurum now finds the answer, so the second round stops
      // before FormGoster.
      FormYukle();
    });
  });
}

}  // namespace lr
