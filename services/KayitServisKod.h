#pragma once
// The cloud save account: registration and login by e-mail, statistics upload.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class KayitServisKod : public Behaviour {
 public:
  const char* TypeName() const override { return "KayitServisKod"; }
  void Awake() override;
  void BaglantiYap();
  void SetStats(bool duzeltmeMi);
  void EMailOyunKayitButon();
  void OyunumuKaydetButon();
  SceneObject* inEMailKaydet = nullptr;  // the account e-mail field
  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
