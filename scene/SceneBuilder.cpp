#include "scene/SceneBuilder.h"

#include <simdjson.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace lr {

namespace {

using simdjson::dom::element;

struct Builder {
  // Both are references to BuildScene's arguments, so a Builder must not outlive that call.
  Scene& scene;
  const BehaviourFactory& factory;
  std::string error;
  int count = 0;

  static std::string Substitute(std::string s, int n) {
    if (n < 0) return s;
    // Each pass removes one "{n}" and puts in digits only, so the loop ends: "row{n}_{n}" with n =
    // 2 becomes "row2_2".
    for (size_t p; (p = s.find("{n}")) != std::string::npos;) s.replace(p, 3, std::to_string(n));
    return s;
  }

  // Starts from v's current values, so a short array changes only the leading components: [0,
  // -300] keeps z. A non-array, a fourth entry or a non-number returns false and leaves v
  // untouched.
  static bool ReadVec(element e, Vec3& v) {
    simdjson::dom::array a;
    if (e.get_array().get(a)) return false;
    float xyz[3] = {v.x, v.y, v.z};
    size_t i = 0;
    for (element x : a) {
      double d;
      if (i >= 3 || x.get_double().get(d)) return false;
      xyz[i++] = static_cast<float>(d);
    }
    v = {xyz[0], xyz[1], xyz[2]};
    return true;
  }

  static bool ReadColor(element e, Color& c) {
    simdjson::dom::array a;
    if (e.get_array().get(a)) return false;
    float v[4] = {c.r, c.g, c.b, c.a};
    size_t i = 0;
    for (element x : a) {
      double d;
      if (i >= 4 || x.get_double().get(d)) return false;
      v[i++] = static_cast<float>(d);
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
  }

  // A missing key and a value of another type are treated alike: the default is returned and no
  // error is set. Num and Flag follow the same rule.
  static std::string Str(element obj, const char* key, const std::string& def = "") {
    std::string_view s;
    if (obj[key].get_string().get(s)) return def;
    return std::string(s);
  }
  static double Num(element obj, const char* key, double def) {
    double d;
    if (obj[key].get_double().get(d)) return def;
    return d;
  }
  static bool Flag(element obj, const char* key, bool def) {
    bool b;
    if (obj[key].get_bool().get(b)) return def;
    return b;
  }

  void Parts(element o, SceneObject* obj) {
    element part;
    Vec3 v;
    if (!o["pos"].get(part)) ReadVec(part, obj->localPosition);
    if (!o["scale"].get(part)) ReadVec(part, obj->localScale);
    if (!o["rot"].get(part)) ReadVec(part, obj->localRotation);
    if (!o["clip"].get(part)) ReadVec(part, obj->clipSize);
    // A top or bottom row's object keeps to that edge of a tall screen.
    if (std::string_view a; !o["anchor"].get_string().get(a)) obj->anchor = a == "top" ? 1 : a == "bottom" ? -1 : 0;
    if (!o["text"].get(part)) {
      TextLabel& t = obj->Text();
      t.text = Str(part, "text");
      t.fontSize = static_cast<int>(Num(part, "size", t.fontSize));
      t.maxSize = static_cast<int>(Num(part, "max", t.maxSize));
      t.align = static_cast<int>(Num(part, "align", 0));
      if (element b; !part["box"].get(b)) {
        Vec3 box;
        if (ReadVec(b, box)) t.boxW = box.x, t.boxH = box.y;
      }
      element c;
      if (!part["color"].get(c)) ReadColor(c, t.color);
    }
    if (!o["image"].get(part)) {
      ImagePart& im = obj->Image();
      im.fill = static_cast<float>(Num(part, "fill", 1.0));
      im.picture = Str(part, "picture");
      element c;
      if (!part["color"].get(c)) ReadColor(c, im.color);
    }
    if (!o["sprite"].get(part)) {
      SpritePart& sp = obj->Sprite();
      sp.picture = Str(part, "picture");
      sp.order = static_cast<int>(Num(part, "order", 0));
      element c;
      if (!part["color"].get(c)) ReadColor(c, sp.color);
    }
    if (!o["input"].get(part)) {
      InputField& in = obj->Input();
      in.placeholder = Str(part, "placeholder");
      in.characterLimit = static_cast<int>(Num(part, "limit", 0));
      in.password = Flag(part, "password", false);
    }
    if (!o["line"].get(part)) {
      LineRenderer& l = obj->Line();
      l.startWidth = static_cast<float>(Num(part, "width", l.startWidth));
      l.endWidth = l.startWidth;
      element c;
      if (!part["color"].get(c)) ReadColor(c, l.color);
    }
    if (!o["particles"].get(part)) {
      ParticleEffect& p = obj->Particles();
      p.duration = static_cast<float>(Num(part, "duration", p.duration));
      p.maxParticles = static_cast<int>(Num(part, "max", p.maxParticles));
      p.style = Str(part, "style");
    }
    if (!o["audio"].get(part)) {
      AudioSource& a = obj->Audio();
      a.clip = Str(part, "clip");
      a.length = static_cast<float>(Num(part, "length", a.length));
      a.loop = Flag(part, "loop", false);
      a.volume = static_cast<float>(Num(part, "volume", 1.0));
    }
    if (!o["collider"].get(part)) {
      BoxCollider& c = obj->Collider();
      element sz;
      if (!part["size"].get(sz)) ReadVec(sz, c.size);
    }
    if (!o["button"].get(part)) {
      Button& b = obj->ButtonPart();
      b.binding = Str(part, "onClick");
      if (!b.binding.empty()) {
        std::string bind = b.binding, arg;
        if (auto colon = bind.find(':'); colon != std::string::npos) {
          arg = bind.substr(colon + 1);
          bind.resize(colon);
        }
        auto dot = bind.find('.');
        if (dot == std::string::npos) {
          error = "button binding without an operation: " + b.binding;
        } else {
          std::string type = bind.substr(0, dot), op = bind.substr(dot + 1);
          Scene* sc = &scene;
          // Resolved at press time: behaviours are made after their buttons.
          b.onClick = [sc, type, op, arg] {
            Behaviour* target = sc->FindBehaviour(type);
            if (!target || !target->CallOp(op, arg)) Log("button: no operation " + type + "." + op);
          };
        }
      }
    }
    (void)v;
  }

  void Object(element o, SceneObject* parent, int n) {
    if (!error.empty()) return;
    std::string name = Substitute(Str(o, "name"), n);
    if (name.empty()) {
      error = "an object without a name";
      return;
    }
    SceneObject* obj = scene.Create(name, parent);
    ++count;
    Parts(o, obj);
    element beh;
    if (!o["behaviour"].get(beh)) {
      std::string_view type;
      if (beh.get_string().get(type)) {
        error = name + ": behaviour is not a type name";
        return;
      }
      // An empty factory is handled like an unknown type: both end in the error below.
      auto b = factory ? factory(std::string(type)) : nullptr;
      if (!b) {
        error = name + ": no behaviour type " + std::string(type);
        return;
      }
      // The texts are handed over before Attach, because b is moved away there. Without a
      // "behaviour" key the "strings" list is not read at all.
      if (simdjson::dom::array list; !o["strings"].get_array().get(list)) {
        std::vector<std::string> strings;
        for (element e : list) {
          std::string_view sv;
          if (e.get_string().get(sv)) {
            error = name + ": strings holds something other than texts";
            return;
          }
          strings.emplace_back(sv);
        }
        b->SceneStrings(strings);
      }
      scene.Attach(obj, std::move(b));
    }
    simdjson::dom::array kids;
    if (!o["children"].get_array().get(kids)) {
      for (element k : kids) {
        // The limit is compared with the number of the copy that holds the child: "below": 3 under
        // "repeat": 5 makes the child in copies 0, 1 and 2. Outside a repeat n is -1 and the limit
        // has no effect.
        double below = Num(k, "below", -1);
        if (below >= 0 && n >= 0 && n >= below) continue;
        Repeat(k, obj, n);
      }
    }
    // Hidden after the children exist, so they start inactive in the hierarchy.
    if (!Flag(o, "active", true)) obj->SetActive(false);
  }

  // A repeated object starts its own numbering from 0, so names and limits beneath it see the
  // inner number, not outerN. Without an integer "repeat" the object is made once and outerN
  // passes through; a count of 0 makes nothing.
  void Repeat(element o, SceneObject* parent, int outerN) {
    int64_t times;
    if (!o["repeat"].get_int64().get(times)) {
      if (times < 0 || times > 10000) {
        error = "repeat count out of range";
        return;
      }
      for (int i = 0; i < static_cast<int>(times); ++i) Object(o, parent, i);
    } else {
      Object(o, parent, outerN);
    }
  }
};

}  // namespace

SceneBuildResult BuildScene(Scene& scene, const std::string& descriptionJson, const BehaviourFactory& factory) {
  SceneBuildResult r;
  // The parser owns the parsed document and every element only points into it, so it must live
  // until the walk is done. What the scene keeps is copied into strings and numbers first.
  simdjson::dom::parser parser;
  element root;
  if (auto e = parser.parse(descriptionJson).get(root)) {
    r.error = std::string("scene description: ") + simdjson::error_message(e);
    return r;
  }
  simdjson::dom::array objs;
  if (root["objects"].get_array().get(objs)) {
    r.error = "scene description: no \"objects\" array";
    return r;
  }
  Builder b{scene, factory, {}, 0};
  for (element o : objs) b.Repeat(o, nullptr, -1);
  // Objects made before an error stay in the scene and are counted here, so a failed build can
  // report a number above zero.
  r.objects = b.count;
  r.error = b.error;
  r.ok = b.error.empty();
  return r;
}

std::string DefaultSceneFile(const std::string& dataRoot) {
  if (const char* env = std::getenv("LR_SCENE_FILE"); env && *env) return env;
  return files::Join(dataRoot, "scene/scene.json");
}

}  // namespace lr
