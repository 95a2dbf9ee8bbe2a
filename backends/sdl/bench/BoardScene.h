#pragma once
// A play-screen-like scene for the window demo and the frame benchmark: a
// 7 x 8 board of lettered boxes, some of them falling, 20 flying sprites,
// 10 labels and a button. Positions are on the design canvas.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace lr::demo {

struct BoardScene {
  std::vector<SceneObject*> boxes, flyers, labels;
  SceneObject* button = nullptr;
  int presses = 0;
};

inline BoardScene BuildBoardScene(Engine& engine) {
  Scene& s = engine.GetScene();
  BoardScene b;
  SceneObject* root = s.Create("Canvas");
  SceneObject* board = s.Create("tTabloZemin", root);
  board->Sprite().picture = "board";
  board->localPosition = {0, 60, 1};
  board->localScale = {0.78f, 0.86f, 1};
  static const char* kWord = "LETTERRAINHARFYAĞMURUŞÇÖÜİĞKELİMEWORDSEARCHPUZZLEGAMEFUNX";
  std::u32string letters;
  for (const char* p = kWord; *p;) {  // decode the few two-byte letters by hand
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80) { letters.push_back(c); ++p; }
    else { letters.push_back(((c & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F)); p += 2; }
  }
  static const float kTints[][3] = {{1, 1, 1}, {1, 0.93f, 0.8f}, {0.85f, 0.95f, 1}, {0.9f, 1, 0.88f}, {1, 0.88f, 0.92f}};
  for (int i = 0; i < 56; ++i) {
    int col = i % 7, row = i / 7;
    SceneObject* k = s.Create("kutu" + std::to_string(i), root);
    k->localPosition = {(col - 3) * 104.0f, 430 - row * 104.0f, 0.7f - 0.1f * row};
    k->Collider().size = {100, 100, 0};
    SceneObject* h = s.Create("harf", k);
    h->Sprite().picture = "box";
    h->localScale = {0.3f, 0.3f, 1};
    const float* t = kTints[(i * 7 + row) % 5];
    h->Sprite().color = {t[0], t[1], t[2], 1};
    char32_t cp = letters[static_cast<size_t>(i) % letters.size()];
    std::string u8;
    if (cp < 0x80) u8 += static_cast<char>(cp);
    else { u8 += static_cast<char>(0xC0 | (cp >> 6)); u8 += static_cast<char>(0x80 | (cp & 0x3F)); }
    h->Text().Set(u8);
    h->Text().fontSize = 205;  // the holder is scaled to 0.3
    h->Text().color = {0.27f, 0.2f, 0.45f, 1};
    b.boxes.push_back(k);
  }
  struct L { const char* name; const char* text; float x, y; int size; Color c; int align; };
  const L kLabels[] = {
      {"txKonu", "ANİMALS • HAYVANLAR", 0, 760, 64, {1, 1, 1, 1}, 0},
      {"cevap", "KEDİ", 0, 620, 80, {1, 0.95f, 0.6f, 1}, 0},
      {"bolumTx", "Level 12", -500, 900, 44, {1, 1, 1, 1}, 2},
      {"txJeton", "1250", 470, 900, 48, {1, 0.92f, 0.5f, 1}, 3},
      {"txKalan", "5 words left", 0, -420, 44, {1, 1, 1, 1}, 0},
      {"txYuzde", "﴾ 42% ﴿", 0, -560, 40, {1, 1, 1, 1}, 0},
      {"txIpucu", "Hint", 380, -700, 40, {1, 1, 1, 1}, 0},
      {"txBonus", "Bonus ×3", -380, -700, 40, {1, 1, 1, 1}, 0},
      {"txSurum", "v0.1", 470, -920, 28, {1, 1, 1, 0.7f}, 3},
      {"txOyuncu", "Oyuncu 4711 — Şükrü Çağlayan", 0, -920, 28, {1, 1, 1, 0.8f}, 0},
  };
  for (const L& l : kLabels) {
    SceneObject* o = s.Create(l.name, root);
    o->localPosition = {l.x, l.y, 0};
    o->Text().Set(l.text);
    o->Text().fontSize = l.size;
    o->Text().color = l.c;
    o->Text().align = l.align;
    b.labels.push_back(o);
  }
  SceneObject* coin = s.Create("coinIcon", root);
  coin->Sprite().picture = "coin";
  coin->localPosition = {300, 900, 0};
  coin->localScale = {0.6f, 0.6f, 1};
  SceneObject* rank = s.Create("seviyeResimOyun", root);
  rank->Image().picture = "rank5";
  rank->localPosition = {-440, 780, 0};
  rank->localScale = {0.55f, 0.55f, 1};
  SceneObject* gauge = s.Create("imIbre", root);
  gauge->Image().picture = "gauge";
  gauge->Image().fill = 0.42f;
  gauge->localPosition = {0, -560, 0};
  gauge->localScale = {0.75f, 0.75f, 1};
  b.button = s.Create("btnIpucu", root);
  b.button->Image().picture = "button";
  b.button->localPosition = {0, -770, 0};
  b.button->localScale = {0.8f, 0.8f, 1};
  SceneObject* bt = s.Create("txButon", b.button);
  bt->Text().Set("PLAY");
  bt->Text().fontSize = 64;
  BoardScene* self = nullptr;
  (void)self;
  static const char* kFlyers[] = {"coin", "drop", "piece", "coin", "bomb"};
  for (int i = 0; i < 20; ++i) {
    SceneObject* f = s.Create("ucan" + std::to_string(i));
    f->Sprite().picture = kFlyers[i % 5];
    f->Sprite().order = 1;
    f->localScale = {0.55f, 0.55f, 1};
    b.flyers.push_back(f);
  }
  return b;
}

// Moves the scene along: flyers circle the screen, one column of boxes at a
// time falls and drops back in, the gauge fills.
inline void AnimateBoardScene(BoardScene& b, double t) {
  for (size_t i = 0; i < b.flyers.size(); ++i) {
    double a = t * (0.6 + 0.05 * static_cast<double>(i)) + static_cast<double>(i) * 0.9;
    b.flyers[i]->localPosition = {static_cast<float>(std::cos(a) * (250 + 12.0 * static_cast<double>(i))),
                                  static_cast<float>(std::sin(a * 1.3) * 700), 0};
  }
  int column = static_cast<int>(t / 1.5) % 7;
  double phase = std::fmod(t, 1.5) / 1.5;
  for (size_t i = 0; i < b.boxes.size(); ++i) {
    int col = static_cast<int>(i % 7), row = static_cast<int>(i / 7);
    float home = 430 - row * 104.0f;
    float drop = col == column ? static_cast<float>(std::max(0.0, 1.0 - phase * 1.6) * 420.0) : 0.0f;
    b.boxes[i]->localPosition.y = home + drop;
  }
}

}  // namespace lr::demo
