#!/usr/bin/env python3
"""Writes the stand-in content files of both editions: a few hand-made level
lines, dictionary words and questions, repeated until every list holds the
number of entries the game's completeness checks expect."""
import json
import os
import sys

def column_word(word, col, height):
    """The boxes of a word written down one column, top box first."""
    boxes = [col * 8 + row for row in range(height - 1, -1, -1)]
    return word + "".join(f"{b:02d}" for b in boxes[:len(word)])

def level(n, w, h, topic, words):
    return f"{n}*{w}{h}{topic}*" + "*".join(column_word(x, i, h) for i, x in enumerate(words))

EDITIONS = {
    "ENG": {
        "counts": {"ilk": 1000, "ekN": 1239, "ekHLP": 413, "bonus": 110},
        "levels": [
            (3, 4, "ANIMALS", ["BEAR", "LION", "WOLF"]),
            (3, 4, "COLOURS", ["BLUE", "PINK", "GRAY"]),
            (3, 4, "FRUITS", ["PEAR", "PLUM", "LIME"]),
            (4, 5, "FRUITS", ["APPLE", "MANGO", "GRAPE", "LEMON"]),
            (4, 5, "ANIMALS", ["HORSE", "TIGER", "ZEBRA", "SHEEP"]),
        ],
        "questions": [
            ("BEAR", "A big furry animal that sleeps through the winter"),
            ("LION", "The big cat with a mane"),
            ("APPLE", "A round fruit that keeps the doctor away"),
            ("BLUE", "The colour of a clear sky"),
        ],
        "extra": ["CAT", "DOG", "SUN", "TREE", "STAR", "MOON", "BREAD", "WATER", "GARDEN"],
    },
    "TUR": {
        "counts": {"ilk": 2000, "ekN": 1182, "ekHLP": 1181, "bonus": 181},
        "levels": [
            (3, 4, "HAYVANLAR", ["KEDİ", "KUZU", "BOĞA"]),
            (3, 4, "MEYVELER", ["ELMA", "ERİK", "AYVA"]),
            (4, 5, "HAYVANLAR", ["ASLAN", "TAVUK", "KOYUN", "ÖRDEK"]),
            (4, 5, "MEYVELER", ["ARMUT", "İNCİR", "KİRAZ", "KAVUN"]),
        ],
        "questions": [
            ("KEDİ", "Miyavlayan ev hayvanı"),
            ("ELMA", "Kırmızı ya da yeşil, yuvarlak bir meyve"),
            ("ASLAN", "Ormanlar kralı diye bilinen hayvan"),
            ("KİRAZ", "Yazın yenen küçük kırmızı meyve"),
        ],
        "extra": ["EV", "GÜL", "SU", "AĞAÇ", "KALEM", "DENİZ", "GÜNEŞ", "KİTAP", "ÇİÇEK"],
    },
}

def lines(table, start, count):
    out = []
    for i in range(count):
        w, h, topic, words = table[(start + i) % len(table)]
        out.append(level(start + i, w, h, topic, words))
    return out

def write(folder, name, obj):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")

def main(root):
    for ed, d in EDITIONS.items():
        folder = os.path.join(root, ed)
        os.makedirs(folder, exist_ok=True)
        c = d["counts"]
        lv = d["levels"]
        write(folder, "levels.json", {
            "ilk": lines(lv, 0, c["ilk"]),
            "ekN": lines(lv, 1, c["ekN"]),
            "ekHLP": lines(lv, 2, c["ekHLP"]),
        })
        write(folder, "bonus.json", {"bolum": lines(lv, 3, c["bonus"])})
        pairs = []
        while len(pairs) < 5000:
            for word, q in d["questions"]:
                pairs += [word, q]
        write(folder, "questions.json", {"liste": pairs[:5000]})
        words = sorted({x for _, _, _, ws in lv for x in ws} | set(d["extra"]))
        dic = {f"veri{n:02d}": [x for x in words if len(x) == n] for n in range(3, 16)}
        write(folder, "dictionary.json", dic)

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content"))
