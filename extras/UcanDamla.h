#pragma once
// The garden's flying drops.
#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class CicekKod;

// A flying drop: from the drop marker onto the selected flower, or down into
// the stored-drops button.
class UcanDamla : public Behaviour {
 public:
  const char* TypeName() const override { return "UcanDamla"; }
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  CicekKod* cicekKod = nullptr;
  SceneObject* imNormal = nullptr;
  SceneObject* imYuvarlak = nullptr;
  SceneObject* imResim = nullptr;
  SceneObject* tfHedef = nullptr;
  float ffSay = 0.75f;

 private:
  void Hazirla();
  bool cicegeMi_ = false;
};

}  // namespace lr
