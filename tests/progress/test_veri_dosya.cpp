// The save record in the file and in JSON: the bytes of a fresh record, round
// trips, how stored members map onto the record, and the tool's JSON form.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "progress/VeriDosya.h"
#include "tests/progress/NrbfBytes.h"

namespace lr {
namespace {

using nrbf::ClassRecord;
using nrbf::Member;
using test::NrbfBytes;
using test::VeriMembers;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The step of 7 shares no factor with 13, so any 13 cells in a row use each letter once; seed 1
// starts Ğ, B, Ü. Seven of the letters take two bytes in UTF-8, so Board(1) has 189 letters but
// 292 bytes.
std::string Board(int seed) {
  const char* letters[] = {"A", "Ğ", "Ü", "Ş", "Ö", "Ç", "İ", "I", "B", "C", "â", "K", "L"};
  std::string board;
  for (int i = 0; i < 189; ++i) board += letters[(i * 7 + seed) % 13];
  return board;
}

// A record in the middle of a game: long boards and word lists, values at the
// edges of 32 bits, Turkish text, equal strings in several fields.
Veri Played() {
  Veri v;
  for (int i = 0; i < Veri::kCicekSayisi; ++i) v.cicek[i] = i * 37 - 900;
  // Both ends are overwritten after the loop, so the array runs INT_MIN, -863, -826 and on to
  // INT_MAX at index 50. The JSON test below looks for these values.
  v.cicek[0] = INT_MIN;
  v.cicek[50] = INT_MAX;
  v.ibreW = 199;
  v.ibreWgeri = -1;
  v.bolum = Gizle(1234);
  v.rastBolum = 77;
  v.jeton = Gizle(1999999);
  v.bonusBolum = 41;
  v.birikenDamla = INT_MIN;
  v.dakika = INT_MAX;
  v.oyuncuNo = "TUR-482-913";
  v.kutuK = Board(1);
  v.kutuKrast = Board(2);
  v.kutuBonusBlm = Board(1);
  v.silKelime = "ağaç,böcek,çiçek,dağ";
  v.extKelime = "ağaç,böcek,çiçek,dağ,eşek,ılık,iğne,öykü,şeker,üzüm";
  v.silKelimeRast = "*";
  v.extKelimeRast = v.extKelime;
  v.silKelimeBonusBlm = "";
  // Holds characters that JSON must escape: a quote, a backslash, a newline, a tab and a control
  // character. The s of "son" is no hex digit, so it ends the \x01 escape.
  v.extKelimeBonusBlm = "tırnak \"x\" ters\\bölü\nsatır\tsekme\x01son";
  return v;
}

TEST(VeriDosya, FreshRecordHasBinaryFormattersLayout) {
  NrbfBytes b;
  b.Header().Library(2, kVeriKutuphanesi).Class(1, "Assets.Scripts.Veri", VeriMembers(), 2);
  // cicek is the first member, but only a reference stands here; the array itself, object 3,
  // follows after the last value of the class.
  b.Ref(3);
  // The order is ibreW, ibreWgeri, bolum, rastBolum, jeton, bonusBolum, birikenDamla, dakika.
  // Level and coins are stored hidden, so a fresh record holds Gizle(1) and Gizle(100), not 1 and
  // 100.
  for (int32_t v : {0, 0, Gizle(1), 0, Gizle(100), 1, 0, 0}) b.I32(v);
  // "" and "*" as the interned literals of a new .NET record: each written
  // once, then referred to; ids 6 and 7 go to the two back references.
  b.String(4, "").Ref(4).Ref(4).String(5, "*").Ref(5).Ref(5).Ref(5).Ref(4).Ref(5).Ref(5);
  b.Array(3, std::vector<int32_t>(51, 0)).End();
  EXPECT_EQ(b.size(), 651u);
  EXPECT_EQ(VeriKodla(Veri{}), b.str());
}

TEST(VeriDosya, DecodesWhatItEncodes) {
  // All ten text members hold the same text, the extreme case for strings that are written once
  // and then referred to.
  Veri allEqual;
  allEqual.oyuncuNo = allEqual.kutuK = allEqual.kutuKrast = allEqual.silKelime =
      allEqual.silKelimeRast = allEqual.extKelime = allEqual.extKelimeRast =
          allEqual.kutuBonusBlm = allEqual.silKelimeBonusBlm = allEqual.extKelimeBonusBlm = "şşş";
  const Veri records[] = {Veri{}, Played(), allEqual};
  for (const Veri& v : records) {
    VeriCozumu got = VeriCoz(VeriKodla(v));
    ASSERT_EQ(got.durum, VeriDurumu::Tamam) << got.hata;
    EXPECT_EQ(got.veri, v);
    // front() is evaluated only when the check fails, and then there is a note to show; on an
    // empty list it would be undefined.
    EXPECT_TRUE(got.notlar.empty()) << got.notlar.front();
    EXPECT_EQ(got.kayit, VeriKaydi(v));
  }
}

// A Veri class object holding just the given members.
std::string VeriWith(const std::vector<Member>& members) {
  // The library name is made up, and records under it still decode: the reader goes by the class
  // name.
  return nrbf::Write(ClassRecord{"Assets.Scripts.Veri", "AnyLibrary, Version=9.9.9.9", members});
}

// Members are matched by name, not by place. Unknown, missing and null members and a cicek of the
// wrong length still give Tamam, and the notes tell what was done about them.
TEST(VeriDosya, MapsStoredMembersByName) {
  struct Case {
    const char* name;
    std::vector<Member> members;
    Veri want;
    std::vector<std::string> notes;  // parts of the notes, in order
  };
  auto all = [](auto edit) {
    Veri v;
    edit(v);
    return v;
  };
  std::vector<Member> reversed = VeriKaydi(Played()).members;
  std::reverse(reversed.begin(), reversed.end());
  // Strings and the array can be null, but integers cannot. That is why the expected record below
  // takes its eight numbers from Played and nothing else.
  std::vector<Member> nulls = VeriKaydi(Played()).members;
  for (Member& m : nulls) {
    if (m.kind == nrbf::MemberKind::String) m.string.reset();
    if (m.kind == nrbf::MemberKind::Int32Array) m.array.reset();
  }
  std::vector<Member> withExtra = VeriKaydi(Played()).members;
  // Index 3 is just before bolum, so a reader that counted places would put the values after it
  // into the wrong members.
  withExtra.insert(withExtra.begin() + 3, Member::Str("yeniAlan", "x"));
  std::vector<int32_t> long60(60);
  for (int i = 0; i < 60; ++i) long60[i] = i + 1;

  const Case cases[] = {
      {"reversed order", reversed, Played(), {}},
      {"an extra member is ignored", withExtra, Played(),
       {"member 'yeniAlan' is not part of the record; ignored"}},
      {"null strings read as empty, a null cicek as zeros", nulls,
       all([](Veri& v) {
         const Veri p = Played();
         v = Veri{};
         v.ibreW = p.ibreW, v.ibreWgeri = p.ibreWgeri, v.bolum = p.bolum;
         v.rastBolum = p.rastBolum, v.jeton = p.jeton, v.bonusBolum = p.bonusBolum;
         v.birikenDamla = p.birikenDamla, v.dakika = p.dakika;
         // A null string gives "", not the "*" these six members have in a fresh record. The other
         // four text members are "" there already.
         v.silKelime = v.silKelimeRast = v.extKelime = v.extKelimeRast = "";
         v.silKelimeBonusBlm = v.extKelimeBonusBlm = "";
       }),
       {"member 'cicek' is null; read as 51 zeros"}},
      {"missing members keep their fresh values",
       {Member::Int("dakika", 42), Member::Str("kutuK", "ABC")},
       all([](Veri& v) { v.dakika = 42, v.kutuK = "ABC"; }),
       {"member 'cicek' is not in the file", "member 'ibreW' is not in the file"}},
      {"a short cicek is padded with zeros",
       {Member::Array("cicek", std::vector<int32_t>{5, 6, 7})},
       all([](Veri& v) { v.cicek[0] = 5, v.cicek[1] = 6, v.cicek[2] = 7; }),
       {"member 'cicek' holds 3 entries; padded with zeros to 51"}},
      {"a long cicek keeps its first 51 entries",
       {Member::Array("cicek", long60)},
       all([](Veri& v) {
         for (int i = 0; i < 51; ++i) v.cicek[i] = i + 1;
       }),
       {"member 'cicek' holds 60 entries; only the first 51 were kept"}},
  };
  for (const Case& c : cases) {
    VeriCozumu got = VeriCoz(VeriWith(c.members));
    ASSERT_EQ(got.durum, VeriDurumu::Tamam) << c.name << ": " << got.hata;
    EXPECT_EQ(got.veri, c.want) << c.name;
    // The position is not reset between notes, so they must come in the listed order, while other
    // notes in between are passed over. In "missing members" the search for ibreW starts right
    // after the cicek note.
    size_t from = 0;
    for (const std::string& note : c.notes) {
      bool found = false;
      for (; from < got.notlar.size() && !found; ++from) found = Contains(got.notlar[from], note);
      EXPECT_TRUE(found) << c.name << ": no note '" << note << "'";
    }
    if (c.notes.empty()) {
      EXPECT_TRUE(got.notlar.empty()) << c.name << ": " << got.notlar.front();
    }
  }
}

// VeriDegil means a readable stream whose root is something else. Bozuk means a stream that breaks
// off, is no such stream at all, or stores a member under the wrong type.
TEST(VeriDosya, TellsACorruptFileFromOneWithoutAVeri) {
  struct Case {
    const char* name;
    std::string bytes;
    VeriDurumu want;
    const char* error;
  };
  // Byte 0 is the header's record type and bytes 1 to 4 are the root id, low byte first. The first
  // two cases turn the id from 1 into 3 or 4, which in a fresh record are the array and the empty
  // string.
  const std::string fresh = VeriKodla(Veri{});
  const Case cases[] = {
      {"the root id names the array", fresh.substr(0, 1) + "\x03" + fresh.substr(2),
       VeriDurumu::VeriDegil, "the root object (id 3) is an Int32 array, not an Assets.Scripts.Veri"},
      {"the root id names a string", fresh.substr(0, 1) + "\x04" + fresh.substr(2),
       VeriDurumu::VeriDegil, "the root object (id 4) is a string"},
      {"another class",
       nrbf::Write(ClassRecord{"Assets.Scripts.Ayarlar", "L", {Member::Int("ses", 1)}}),
       VeriDurumu::VeriDegil, "is of class 'Assets.Scripts.Ayarlar', not Assets.Scripts.Veri"},
      {"a member of the wrong type", VeriWith({Member::Str("bolum", "12")}), VeriDurumu::Bozuk,
       "member 'bolum' is stored as a string; the record keeps an Int32 there"},
      {"cicek stored as a number", VeriWith({Member::Int("cicek", 0)}), VeriDurumu::Bozuk,
       "member 'cicek' is stored as an Int32; the record keeps an Int32 array there"},
      {"a truncated file", fresh.substr(0, fresh.size() - 1), VeriDurumu::Bozuk,
       "truncated: the file ends before MessageEnd"},
      {"not a stream at all", "{\"bolum\": 1}", VeriDurumu::Bozuk, "not a BinaryFormatter stream"},
  };
  for (const Case& c : cases) {
    VeriCozumu got = VeriCoz(c.bytes);
    EXPECT_EQ(got.durum, c.want) << c.name << ": " << got.hata;
    EXPECT_TRUE(Contains(got.hata, c.error)) << c.name << "\n  got:  " << got.hata;
    EXPECT_EQ(got.veri, Veri{}) << c.name << ": a refused file leaves the fresh record";
  }
}

TEST(VeriJson, ShowsStoredValuesWithNullsAndShownLevelAndCoins) {
  ClassRecord kayit = VeriKaydi(Played());
  for (Member& m : kayit.members) {
    // The JSON shows what is stored, so this member comes out as null; read into a Veri it would
    // be an empty string.
    if (m.name == "kutuKrast") m.string.reset();
  }
  // cicek is member 0 and the eight integers follow, so dakika is member 8. Played sets it to
  // INT_MAX, which tells the 0 expected below from a stored value.
  kayit.members.erase(kayit.members.begin() + 8);  // dakika: shows its fresh value
  const std::string json = VeriJson(kayit);
  const std::string lines[] = {
      "{\n  \"cicek\": [-2147483648, -863, -826, ",
      ", 2147483647],\n  \"ibreW\": 199,\n  \"ibreWgeri\": -1,\n",
      "\n  \"bolum\": " + std::to_string(Gizle(1234)) + ",\n",
      "\n  \"birikenDamla\": -2147483648,\n  \"dakika\": 0,\n",
      "\n  \"kutuK\": \"" + Board(1) + "\",\n  \"kutuKrast\": null,\n",
      "\n  \"extKelime\": \"ağaç,böcek,çiçek,dağ,eşek,ılık,iğne,öykü,şeker,üzüm\",\n",
      "\n  \"extKelimeBonusBlm\": \"tırnak \\\"x\\\" ters\\\\bölü\\nsatır\\tsekme\\u0001son\",\n",
      "\n  \"level\": 1234,\n  \"coins\": 1999999\n}\n",
  };
  for (const std::string& line : lines) EXPECT_TRUE(Contains(json, line)) << line << "\nin\n" << json;

  Veri notUtf8;
  // The byte 0xFF never occurs in UTF-8. U+FFFD, the bytes EF BF BD, takes its place, so the
  // output stays valid text.
  notUtf8.oyuncuNo = "AB\xff";
  EXPECT_TRUE(Contains(VeriJson(notUtf8), "\"oyuncuNo\": \"AB\xef\xbf\xbd\","));

  ClassRecord nullCicek = VeriKaydi(Veri{});
  nullCicek.members[0].array.reset();
  EXPECT_TRUE(Contains(VeriJson(nullCicek), "{\n  \"cicek\": null,\n  \"ibreW\": 0,"));
}

TEST(VeriJson, ReadsBackWhatItWrites) {
  for (const Veri& v : {Veri{}, Played()}) {
    // The JSON holds both bolum and level; the reader takes the pair because the two agree.
    VeriJsonOkumasi got = VeriJsondan(VeriJson(v));
    ASSERT_TRUE(got.ok) << got.hata;
    EXPECT_EQ(got.veri, v);
  }
}

// Keys left out keep their fresh values, and shown values are hidden on the way in: level 12 is
// stored as Gizle(12). A null silKelime gives "" instead of its fresh "*"; for kutuK the two are
// the same.
TEST(VeriJson, FillsTheRecordFromWhatIsGiven) {
  struct Case {
    const char* name;
    std::string json;
    Veri want;
  };
  auto all = [](auto edit) {
    Veri v;
    edit(v);
    return v;
  };
  const Case cases[] = {
      {"an empty object is a fresh record", "{}", Veri{}},
      {"shown level and coins", R"({"level": 12, "coins": 345})",
       all([](Veri& v) { v.bolum = Gizle(12), v.jeton = Gizle(345); })},
      {"hidden and shown values that agree",
       "{\"bolum\": " + std::to_string(Gizle(12)) + ", \"level\": 12}",
       all([](Veri& v) { v.bolum = Gizle(12); })},
      {"null strings and cicek", R"({"kutuK": null, "silKelime": null, "cicek": null})",
       all([](Veri& v) { v.silKelime = ""; })},
      {"a short cicek", R"({"cicek": [4, -5]})",
       all([](Veri& v) { v.cicek[0] = 4, v.cicek[1] = -5; })},
      {"Turkish text and escapes", R"({"oyuncuNo": "İĞÜ\u015f\n\"", "dakika": -2147483648})",
       all([](Veri& v) { v.oyuncuNo = "İĞÜş\n\"", v.dakika = INT_MIN; })},
  };
  for (const Case& c : cases) {
    VeriJsonOkumasi got = VeriJsondan(c.json);
    ASSERT_TRUE(got.ok) << c.name << ": " << got.hata;
    EXPECT_EQ(got.veri, c.want) << c.name;
  }

  // Each of the 70 entries equals its index, so finding 50 at index 50 shows that the array is
  // filled to its end and the surplus is dropped without an error.
  std::string longCicek = "{\"cicek\": [";
  for (int i = 0; i < 70; ++i) longCicek += (i ? ", " : "") + std::to_string(i);
  VeriJsonOkumasi cut = VeriJsondan(longCicek + "]}");
  ASSERT_TRUE(cut.ok) << cut.hata;
  EXPECT_EQ(cut.veri.cicek[50], 50);
}

TEST(VeriJson, RefusesWhatIsNotARecord) {
  // Each pair is a JSON text and a part of its message. Numbers out of range are refused, not cut:
  // 2147483648 is one above INT_MAX, and 18446744073709551615, too large even for a signed 64-bit
  // integer, gets a message of its own. Entries of cicek are counted from 0. A repeated key is
  // refused even when both values are equal.
  const std::pair<std::string, std::string> cases[] = {
      {"", "not valid JSON"},
      {"{\"bolum\": 1", "not valid JSON"},
      {"{} {}", "not valid JSON"},
      {"[1]", "the JSON must be one object"},
      {"\"text\"", "the JSON must be one object"},
      {R"({"bolum": "1"})", "'bolum' must be an integer"},
      {R"({"bolum": 1.0})", "'bolum' must be an integer"},
      {R"({"bolum": true})", "'bolum' must be an integer"},
      {R"({"dakika": 2147483648})", "'dakika' 2147483648 does not fit 32 bits"},
      {R"({"dakika": -2147483649})", "'dakika' -2147483649 does not fit 32 bits"},
      {R"({"dakika": 18446744073709551615})", "'dakika' is out of range"},
      {R"({"kutuK": 5})", "'kutuK' must be a string or null"},
      {R"({"cicek": {}})", "'cicek' must be an array of integers or null"},
      {R"({"cicek": [1, 2, null]})", "'cicek' entry 2 must be an integer"},
      {R"({"cicek": [1, 4294967296]})", "'cicek' entry 1 4294967296 does not fit 32 bits"},
      {R"({"jetonlar": 5})", "unknown key 'jetonlar'"},
      {R"({"ibreW": 1, "ibreW": 1})", "key 'ibreW' appears twice"},
      {R"({"level": 449640522})", "'level' 449640522 has no hidden form in 32 bits"},
      {R"({"coins": -200000000})", "'coins' -200000000 has no hidden form in 32 bits"},
      {R"({"level": "3"})", "'level' must be an integer"},
      {"{\"jeton\": " + std::to_string(Gizle(50)) + ", \"coins\": 60}",
       "'jeton' (shown 50) and 'coins' (60) disagree; give only one of them"},
  };
  for (const auto& [json, error] : cases) {
    VeriJsonOkumasi got = VeriJsondan(json);
    EXPECT_FALSE(got.ok) << json;
    EXPECT_TRUE(Contains(got.hata, error)) << json << "\n  got:  " << got.hata << "\n  want: " << error;
  }
  // The largest level with a 32-bit hidden form is accepted.
  EXPECT_TRUE(VeriJsondan(R"({"level": 449640521})").ok);
}

}  // namespace
}  // namespace lr
