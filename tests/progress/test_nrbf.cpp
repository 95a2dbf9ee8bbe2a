// The MS-NRBF writer and reader: the exact bytes BinaryFormatter writes, round
// trips, the tolerance the reader owes to other writers, and its refusals.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "progress/Nrbf.h"
#include "tests/progress/NrbfBytes.h"

namespace lr {
namespace {

using nrbf::ClassRecord;
using nrbf::Member;
using test::NrbfBytes;
using test::VeriMembers;

// This name is 63 bytes long, the 0x3f length byte in the dump line at 0x010. A name of another
// length would shift the later dump offsets and the total of 647 bytes.
const char kPeerLibrary[] = "nrbfpeer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Turns a hex dump line into bytes, two digits per byte: "3f" becomes 3 * 16 + 15 = 63. Characters
// other than 0-9 and a-f are skipped, which lets the dump keep its spaces but also drops capital
// digits without notice. A single digit left at the end produces no byte.
std::string FromHex(std::string_view hex) {
  std::string out;
  int nibbles = 0, value = 0;
  for (char c : hex) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) continue;
    value = value * 16 + d;
    if (++nibbles == 2) {
      out.push_back(static_cast<char>(value));
      nibbles = value = 0;
    }
  }
  return out;
}

// The record of the worked example: a fresh record of the test library, its
// level and coins plain, all ten strings the one empty string.
ClassRecord SampleRecord() {
  ClassRecord r{"Assets.Scripts.Veri", kPeerLibrary, {}};
  // Values for the 'i' members in VeriMembers() order, so bolum is 1, jeton is 100 and bonusBolum
  // is 1. The index k moves on only at an 'i' member, so this list must hold as many numbers as
  // VeriMembers() has 'i' entries, now eight; one more 'i' member would read past its end.
  const int32_t ints[] = {0, 0, 1, 0, 100, 1, 0, 0};
  int k = 0;
  for (const auto& [name, type] : VeriMembers()) {
    if (type == 'a') r.members.push_back(Member::Array(name, std::vector<int32_t>(51, 0)));
    if (type == 'i') r.members.push_back(Member::Int(name, ints[k++]));
    if (type == 's') r.members.push_back(Member::Str(name, ""));
  }
  return r;
}

// The same record as SampleRecord(), laid out by hand. The class is object 1 and the library takes
// 2, so the array, met first, gets 3 and the empty string 4. The array member holds just a
// reference, and the array record itself follows the class. The numbers here must stay equal to
// those in SampleRecord().
std::string SampleBytes() {
  NrbfBytes b;
  b.Header().Library(2, kPeerLibrary).Class(1, "Assets.Scripts.Veri", VeriMembers(), 2).Ref(3);
  for (int32_t v : {0, 0, 1, 0, 100, 1, 0, 0}) b.I32(v);
  b.String(4, "");
  // Ten string members share one string: the first carries the record and the other nine refer
  // back to it.
  for (int i = 0; i < 9; ++i) b.Ref(4);
  b.Array(3, std::vector<int32_t>(51, 0)).End();
  return b.str();
}

TEST(NrbfWrite, SampleRecordMatchesBinaryFormatterByteForByte) {
  // The builder is checked against the dump before the writer is checked against the builder, so a
  // mistake in NrbfBytes shows up here and not as a writer failure.
  const std::string expected = SampleBytes();
  // The builder against the dump BinaryFormatter produced (sizes and the
  // lines that dump shows).
  ASSERT_EQ(expected.size(), 647u);
  // Pairs of a byte offset and the bytes found there; rows between them are left out. The offsets
  // can be checked by hand: the array record starts at 0x1b0 = 432 with 10 bytes of head, its 51
  // values take 204 bytes, and MessageEnd is the last byte, which makes 647.
  const std::pair<size_t, const char*> dumpLines[] = {
      {0x000, "0001 0000 00ff ffff ff01 0000 0000 0000"},
      {0x010, "000c 0200 0000 3f6e 7262 6670 6565 722c"},
      {0x050, "6e3d 6e75 6c6c 0501 0000 0013 4173 7365"},
      {0x070, "0000 0005 6369 6365 6b05 6962 7265 5709"},
      {0x130, "426f 6e75 7342 6c6d 0700 0000 0000 0000"},
      {0x140, "0001 0101 0101 0101 0101 0108 0808 0808"},
      {0x150, "0808 0808 0200 0000 0903 0000 0000 0000"},
      {0x160, "0000 0000 0001 0000 0000 0000 0064 0000"},
      {0x170, "0001 0000 0000 0000 0000 0000 0006 0400"},
      {0x180, "0000 0009 0400 0000 0904 0000 0009 0400"},
      {0x1a0, "0009 0400 0000 0904 0000 0009 0400 0000"},
      {0x1b0, "0f03 0000 0033 0000 0008 0000 0000 0000"},
      {0x280, "0000 0000 0000 0b"},
  };
  for (const auto& [offset, hex] : dumpLines) {
    // The comparison takes its length from the decoded line, because the last row holds 7 bytes
    // and not 16.
    const std::string line = FromHex(hex);
    EXPECT_EQ(expected.substr(offset, line.size()), line) << "dump line " << std::hex << offset;
  }

  EXPECT_EQ(nrbf::Write(SampleRecord()), expected);
}

// One string member value as BinaryFormatter lays it out.
struct Val {
  // The defaults let the tables write {'0'} for a null and {'R', 3} for a reference. A new string
  // needs its id and its text.
  Val(char how, int32_t id = 0, std::string text = "") : how(how), id(id), text(std::move(text)) {}
  char how;  // 'N' new string, 'R' reference, '0' null
  int32_t id;
  std::string text;
};

// One run of the id counter: the string members given to the writer, with nullopt for a null, and
// the value expected for each of them in the same order.
struct IdCase {
  const char* name;
  std::vector<std::optional<std::string>> strings;
  std::vector<Val> expected;
};

// Object ids as BinaryFormatter hands them out, observed on its output: a
// reference to an object written earlier uses up an id unless that object
// was the one met just before; a null uses none.
TEST(NrbfWrite, ObjectIdsFollowBinaryFormattersCounter) {
  // Ids 1 and 2 belong to the class and the library, so strings start at 3. In the fresh record ""
  // takes 3 and "*" takes 4. The later "" refers back to 3, which is not the object just met, and
  // uses up 5; the "*" after it refers to 4 and uses up 6; the next "*" repeats the object just
  // met and uses none. So "x" gets 7.
  const IdCase cases[] = {
      {"distinct strings take consecutive ids",
       {"a", "b", "c"},
       {{'N', 3, "a"}, {'N', 4, "b"}, {'N', 5, "c"}}},
      {"fresh record: back references to an older object use up ids",
       {"", "", "", "*", "*", "*", "*", "", "*", "*", "x"},
       {{'N', 3, ""}, {'R', 3}, {'R', 3}, {'N', 4, "*"}, {'R', 4}, {'R', 4}, {'R', 4},
        {'R', 3}, {'R', 4}, {'R', 4}, {'N', 7, "x"}}},
      {"a null neither takes an id nor changes the object met before",
       {"a", std::nullopt, "a", std::nullopt, "b", "a"},
       {{'N', 3, "a"}, {'0'}, {'R', 3}, {'0'}, {'N', 4, "b"}, {'R', 3}}},
      {"equal strings are written once",
       {"çiçek", "ağaç", "çiçek", "ağaç"},
       {{'N', 3, "çiçek"}, {'N', 4, "ağaç"}, {'R', 3}, {'R', 4}}},
  };
  for (const IdCase& c : cases) {
    ClassRecord r{"C", "L", {}};
    std::vector<std::pair<std::string, char>> types;
    // The record for the writer and the type list for the builder grow together, so both sides use
    // the same member names s0, s1 and so on.
    for (size_t i = 0; i < c.strings.size(); ++i) {
      r.members.push_back(Member::Str("s" + std::to_string(i), c.strings[i]));
      types.emplace_back("s" + std::to_string(i), 's');
    }
    NrbfBytes b;
    b.Header().Library(2, "L").Class(1, "C", types, 2);
    for (const Val& v : c.expected) {
      if (v.how == 'N') b.String(v.id, v.text);
      if (v.how == 'R') b.Ref(v.id);
      if (v.how == '0') b.Null();
    }
    b.End();
    EXPECT_EQ(nrbf::Write(r), b.str()) << c.name;
  }
}

TEST(NrbfWrite, ArraysTakeTheirIdWhenMetAndFollowTheClass) {
  // The member layout of a class BinaryFormatter wrote: string a, int[] b,
  // string c = a, string d, int[] e = null, string f = a, string g = a, string h.
  ClassRecord r{"C", "L",
                {Member::Str("a", "a"), Member::Array("b", std::vector<int32_t>{1, 2}),
                 Member::Str("c", "a"), Member::Str("d", "b"), Member::Array("e", std::nullopt),
                 Member::Str("f", "a"), Member::Str("g", "a"), Member::Str("h", "c")}};
  NrbfBytes b;
  b.Header().Library(2, "L");
  b.Class(1, "C", {{"a", 's'}, {"b", 'a'}, {"c", 's'}, {"d", 's'}, {"e", 'a'}, {"f", 's'},
                   {"g", 's'}, {"h", 's'}},
          2);
  // The array b takes id 4 when its member is met, although its record comes after the class.
  // Member c then refers to 3, older than 4, and uses up 5, so d gets 6. The null e changes
  // nothing, f refers to 3 and uses up 7, g repeats the object just met, and h gets 8.
  b.String(3, "a").Ref(4).Ref(3).String(6, "b").Null().Ref(3).Ref(3).String(8, "c");
  b.Array(4, {1, 2}).End();
  EXPECT_EQ(nrbf::Write(r), b.str());
}

TEST(NrbfWrite, LengthPrefixesCountUtf8BytesSevenBitsAtATime) {
  std::string board;
  const char* letters[] = {"A", "ğ", "Ş", "ü"};
  // The four letters repeat over 189 places, so the one-byte "A" falls on places 0, 4, up to 188,
  // which is 48 times. The byte count, 48 + 282 = 330, differs from the letter count, and a prefix
  // that counted letters would fail here.
  for (int i = 0; i < 189; ++i) board += letters[i % 4];
  ASSERT_EQ(board.size(), 48u + 141 * 2);  // 48 one-byte and 141 two-byte letters
  // Each value with its expected prefix, low 7 bits first and the high bit set while more follow.
  // For 330 the low 7 bits are 74, written as 0x4a | 0x80 = 0xca, and the rest is 330 >> 7 = 2.
  // The sizes 127, 128 and 16384 sit where the prefix reaches one, two and three bytes. The zero
  // prefix is built with a count because a "\0" literal would give an empty string.
  const std::pair<std::string, std::string> cases[] = {
      {"", std::string(1, '\0')},
      {"*", "\x01"},
      {"ğüşöçıİ â", "\x11"},
      {std::string(127, 'x'), "\x7f"},
      {std::string(128, 'x'), "\x80\x01"},
      {board, "\xca\x02"},  // 330 bytes
      {std::string(16384, 'x'), "\x80\x80\x01"},
  };
  for (const auto& [value, prefix] : cases) {
    const std::string bytes = nrbf::Write(ClassRecord{"C", "L", {Member::Str("s", value)}});
    // Everything up to and including the string's object id, so the length prefix begins exactly
    // at head.size().
    const std::string head = NrbfBytes().Header().Library(2, "L").Class(1, "C", {{"s", 's'}}, 2)
                                 .U8(0x06).I32(3).str();
    // Stops the test on a short result before substr, which throws when its start lies past the
    // end.
    ASSERT_GE(bytes.size(), head.size() + prefix.size());
    EXPECT_EQ(bytes.substr(head.size(), prefix.size()), prefix)
        << value.size() << " bytes";
    // The extra 1 is the MessageEnd byte after the text.
    EXPECT_EQ(bytes.size(), head.size() + prefix.size() + value.size() + 1);
  }
}

// A record made to stress the round trip: both ends of the Int32 range, negative numbers, letters
// of two bytes, a board text shared by two members, and a null string and a null array beside
// empty ones. A reader that turned null into empty would fail on it.
ClassRecord Mixed() {
  const char* letters[] = {"A", "Ğ", "Ü", "Ş", "Ö", "Ç", "İ", "I", "B", "C"};
  std::string board;
  for (int i = 0; i < 189; ++i) board += letters[i % 10];
  std::vector<int32_t> cicek(51);
  for (int i = 0; i < 51; ++i) cicek[i] = i * 1000 - 25000;
  // The loop gives values from -24000 to 24000 in the places between; the two ends are then
  // replaced by the limits of the type.
  cicek[0] = INT_MIN;
  cicek[50] = INT_MAX;
  return ClassRecord{
      "Assets.Scripts.Veri",
      std::string(300, 'L') + ", Version=1.0.0.0",  // a library name past 127 bytes
      {Member::Array("cicek", cicek), Member::Int("ibreW", -1), Member::Int("bolum", INT_MIN),
       Member::Int("jeton", INT_MAX), Member::Str("oyuncuNo", "ABC-123-456"),
       Member::Str("kutuK", board), Member::Str("kutuKrast", board),
       Member::Str("silKelime", std::nullopt),
       Member::Str("extKelime", "ağaç,böcek,İzmir,ılık"),
       Member::Str("extKelimeRast", ""), Member::Str("kutuBonusBlm", "ağaç,böcek,İzmir,ılık"),
       Member::Array("bos", std::vector<int32_t>{}), Member::Array("yok", std::nullopt),
       Member::Array("uzun", std::vector<int32_t>(600, -7))}};
}

// The records go through Write and then Read and must come back equal. The last one has no members
// at all, so the class record is followed directly by the end of the stream.
TEST(NrbfRead, ReadsBackWhatItWrites) {
  const ClassRecord records[] = {SampleRecord(), Mixed(), ClassRecord{"Bos", "", {}}};
  for (const ClassRecord& r : records) {
    nrbf::ReadResult got = nrbf::Read(nrbf::Write(r));
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.rootKind, nrbf::RootKind::Class);
    EXPECT_EQ(got.rootId, 1);
    EXPECT_EQ(got.record, r) << r.className;
  }
}

TEST(NrbfWrite, WritesBytesThatBreakUtf8AsReplacementCharacters) {
  // One replacement character, the bytes ef bf bd, stands for each bad byte and not for each bad
  // sequence: the overlong pair gives two and the surrogate gives three. Literals such as "a\xff"
  // "b" are split because a hex escape would otherwise swallow the letter b as another digit.
  const std::pair<std::string, std::string> cases[] = {
      {"a\xff" "b", "a\xef\xbf\xbd" "b"},
      {"\xc3", "\xef\xbf\xbd"},                          // cut sequence at the end
      {"\xc0\xaf" "x", "\xef\xbf\xbd\xef\xbf\xbd" "x"},  // overlong
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
      {"çiçek", "çiçek"},
  };
  for (const auto& [stored, read] : cases) {
    // The class name carries a bad byte as well, since names pass through the same replacement.
    // Read() refuses invalid UTF-8, so without the replacement the writer would produce a file
    // that its own reader turns down.
    const ClassRecord r{"C\xff", "L", {Member::Str("s", stored)}};
    nrbf::ReadResult got = nrbf::Read(nrbf::Write(r));
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.record.className, "C\xef\xbf\xbd");
    EXPECT_EQ(got.record.members[0].string, read);
  }
}

// Streams other writers may produce, each with the record it must read as.
struct TolerantCase {
  const char* name;
  std::string bytes;
};

// What the tolerant streams must read as. Members s and t hold the same text on purpose, so a
// stream may write it once and refer back or write it twice.
ClassRecord SmallRecord(std::string library = "L") {
  return ClassRecord{"C", std::move(library),
                     {Member::Int("n", -5), Member::Str("s", "çiçek"),
                      Member::Str("t", "çiçek"),
                      Member::Array("a", std::vector<int32_t>{7, 8, 9})}};
}
// The members of SmallRecord() in its order. The streams append the values by hand after Class(),
// so a change here has to be followed in each of them.
const std::vector<std::pair<std::string, char>> kSmallTypes = {
    {"n", 'i'}, {"s", 's'}, {"t", 's'}, {"a", 'a'}};

TEST(NrbfRead, AcceptsWhatBinaryFormatterAccepts) {
  const std::string head = NrbfBytes().Header().Library(2, "L").str();
  // The streams differ in record order, ids and spelling but hold the same values. The overlong
  // prefix 87 80 00 still means 7, the byte length of "çiçek", as its two extra groups add zero
  // bits. Where a reference comes before its object, the reader can settle it only after reading
  // further records.
  const TolerantCase cases[] = {
      {"as written by BinaryFormatter",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5)
           .String(4, "çiçek").Ref(4).Ref(3).Array(3, {7, 8, 9}).End().str()},
      {"equal strings written in full",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5)
           .String(4, "çiçek").String(5, "çiçek").Ref(3).Array(3, {7, 8, 9}).End().str()},
      {"array and string written before the library and the class (forward references)",
       NrbfBytes().Header().Array(3, {7, 8, 9}).String(4, "çiçek").Library(2, "L")
           .Class(1, "C", kSmallTypes, 2).I32(-5).Ref(4).Ref(4).Ref(3).End().str()},
      {"a string member referring to a string record written after the class",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5).Ref(40)
           .Ref(40).Ref(3).Array(3, {7, 8, 9}).String(40, "çiçek").End().str()},
      {"sparse, unordered ids",
       NrbfBytes().Header(500).Library(99, "L").Class(500, "C", kSmallTypes, 99).I32(-5)
           .String(40, "çiçek").Ref(40).Ref(77).Array(77, {7, 8, 9}).End().str()},
      {"the array written inside the member list",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5)
           .String(4, "çiçek").Ref(4).Array(3, {7, 8, 9}).End().str()},
      {"members in another order",
       NrbfBytes().Header().Library(2, "L")
           .Class(1, "C", {{"a", 'a'}, {"t", 's'}, {"s", 's'}, {"n", 'i'}}, 2).Ref(3)
           .String(4, "çiçek").Ref(4).I32(-5).Array(3, {7, 8, 9}).End().str()},
      {"bytes after MessageEnd",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5)
           .String(4, "çiçek").Ref(4).Ref(3).Array(3, {7, 8, 9}).End()
           .Raw("\x05\xff garbage").str()},
      {"header id 0 and minor version 1",
       NrbfBytes().Header(1, 0, 1, 1).Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5)
           .String(4, "çiçek").Ref(4).Ref(3).Array(3, {7, 8, 9}).End().str()},
      {"a length prefix longer than it needs to be",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", kSmallTypes, 2).I32(-5)
           .U8(0x06).I32(4).U8(0x87).U8(0x80).U8(0x00).Raw("çiçek").Ref(4).Ref(3)
           .Array(3, {7, 8, 9}).End().str()},
      {"an unreferenced extra string and library",
       NrbfBytes().Header().Library(7, "other").String(90, "unused").Library(2, "L")
           .Class(1, "C", kSmallTypes, 2).I32(-5).String(4, "çiçek").Ref(4).Ref(3)
           .Array(3, {7, 8, 9}).End().str()},
  };
  const ClassRecord want = SmallRecord();
  for (const TolerantCase& c : cases) {
    nrbf::ReadResult got = nrbf::Read(c.bytes);
    ASSERT_TRUE(got.ok) << c.name << ": " << got.error;
    ASSERT_EQ(got.rootKind, nrbf::RootKind::Class) << c.name;
    ClassRecord r = got.record;
    EXPECT_EQ(r.className, want.className) << c.name;
    EXPECT_EQ(r.libraryName, want.libraryName) << c.name;
    // Members are looked up by name because one stream stores them in another order. The count
    // checked after the loop catches members that do not belong.
    for (const Member& m : want.members) {
      const Member* g = r.Find(m.name);
      // Must stop the test here, as the next line reads through the pointer.
      ASSERT_NE(g, nullptr) << c.name << ": " << m.name;
      EXPECT_EQ(*g, m) << c.name << ": " << m.name;
    }
    EXPECT_EQ(r.members.size(), want.members.size()) << c.name;
  }
}

TEST(NrbfRead, KeepsNullsArrayLengthsAndOtherRoots) {
  nrbf::ReadResult nulls = nrbf::Read(NrbfBytes().Header().Library(2, "L")
      .Class(1, "C", {{"s", 's'}, {"a", 'a'}, {"b", 'a'}}, 2).Null().Null().Ref(3)
      .Array(3, {1, 2, 3}).End().str());
  ASSERT_TRUE(nulls.ok) << nulls.error;
  // A null member has to stay distinct from an empty string or an empty array, so it is compared
  // with nullopt.
  EXPECT_EQ(nulls.record.members[0].string, std::nullopt);
  EXPECT_EQ(nulls.record.members[1].array, std::nullopt);
  EXPECT_EQ(nulls.record.members[2].array, (std::vector<int32_t>{1, 2, 3}));

  // The root id may name something other than a class object.
  const std::string classThenArray = NrbfBytes().Library(2, "L")
      .Class(1, "C", {{"a", 'a'}}, 2).Ref(3).Array(3, {4}).End().str();
  // The same class and array follow a header whose root id is 3 instead of 1. The result then
  // reports the array as the root, though the class is in the stream too.
  nrbf::ReadResult array = nrbf::Read(NrbfBytes().Header(3).str() + classThenArray);
  ASSERT_TRUE(array.ok) << array.error;
  EXPECT_EQ(array.rootKind, nrbf::RootKind::Int32Array);
  EXPECT_EQ(array.rootId, 3);
  nrbf::ReadResult text = nrbf::Read(NrbfBytes().Header(6).String(6, "x").End().str());
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.rootKind, nrbf::RootKind::String);
}

struct RefusalCase {
  const char* name;
  std::string bytes;
  std::string error;  // a part of the message
};

// Puts raw record bytes between a header and MessageEnd. The header is one type byte and four
// Int32 values, 17 bytes, so the record starts at byte 17, the position some of the expected
// messages name.
std::string WithRecord(std::string_view record) {
  return NrbfBytes().Header().str() + std::string(record) + "\x0b";
}

// A one-member class of library 2 around the given member value bytes.
std::string OneMember(char type, std::string_view value, std::string_view after = "") {
  // The bytes in after come once the class is complete, which is where the object that the member
  // refers to can be placed.
  return NrbfBytes().Header().Library(2, "L").Class(1, "C", {{"m", type}}, 2).Raw(value)
             .Raw(after).End().str();
}

// A stream up to the member count of class "C" (object 1, library 2).
NrbfBytes ClassHead() {
  // Written field by field because NrbfBytes::Class() can write only a true member count and its
  // three member types. Callers append the wrong count or the refused type themselves.
  NrbfBytes b;
  b.Header().Library(2, "L").U8(0x05).I32(1).Lps("C");
  return b;
}

// Each stream breaks one rule, and the expected text names the reason, so a stream refused for
// some other cause fails the test too. A new refusal needs a row here with a part of its message.
TEST(NrbfRead, RefusesWhatASaveFileNeverHolds) {
  // The positions and counts follow from the bytes. A string record's length starts at 17 + 1 + 4
  // = 22. The prefix ff ff ff ff 07 gives 28 one bits and then three more, which is 2147483647;
  // ending in 08 instead it reaches 2^31 and is too large. With "abc" and MessageEnd 4 bytes are
  // left, and after the array head just the 1 byte of MessageEnd.
  std::vector<RefusalCase> cases = {
      {"empty input", "", "the file is empty (at byte 0)"},
      {"no header",
       NrbfBytes().Library(2, "L").End().str(),
       "not a BinaryFormatter stream: the first record is 0x0c (BinaryLibrary)"},
      {"format version 2",
       NrbfBytes().Header(1, -1, 2, 0).End().str(),
       "unsupported format version 2.0"},
      {"no MessageEnd",
       NrbfBytes().Header().Library(2, "L").str(),
       "truncated: the file ends before MessageEnd"},
      {"a second header",
       NrbfBytes().Header().Header().End().str(),
       "a second SerializedStreamHeader"},
      {"a reference outside a class",
       WithRecord(NrbfBytes().Ref(1).str()),
       "0x09 (MemberReference) record outside any class record"},
      {"a null outside a class",
       WithRecord("\x0a"),
       "0x0a (ObjectNull) record outside any class record"},
      {"an unknown record type", WithRecord("\x12"), "unknown record type 0x12 (at byte 17)"},
      {"another unknown record type", WithRecord("\xff"), "unknown record type 0xff"},
      {"invalid UTF-8 in a string",
       OneMember('s', NrbfBytes().String(3, "a\xc3\x28").str()),
       "a string value is not valid UTF-8"},
      {"an overlong UTF-8 form",
       OneMember('s', NrbfBytes().String(3, "\xc0\xaf").str()),
       "not valid UTF-8"},
      {"a UTF-8 surrogate",
       OneMember('s', NrbfBytes().String(3, "\xed\xa0\x80").str()),
       "not valid UTF-8"},
      {"UTF-8 past U+10FFFF",
       OneMember('s', NrbfBytes().String(3, "\xf4\x90\x80\x80").str()),
       "not valid UTF-8"},
      {"a cut UTF-8 sequence",
       OneMember('s', NrbfBytes().String(3, "ab\xe2\x82").str()),
       "not valid UTF-8"},
      {"invalid UTF-8 in the class name",
       NrbfBytes().Header().Library(2, "L").Class(1, "C\xff", {}, 2).End().str(),
       "a class name is not valid UTF-8"},
      {"invalid UTF-8 in the library name",
       NrbfBytes().Header().Library(2, "\x80").End().str(),
       "a library name is not valid UTF-8"},
      {"a dangling reference",
       OneMember('s', NrbfBytes().Ref(9).str()),
       "member 'm' refers to object 9, which the file does not hold"},
      {"a string member referring to an array",
       OneMember('s', NrbfBytes().Ref(3).str(), NrbfBytes().Array(3, {1}).str()),
       "member 'm' (a string) refers to object 3, which is an Int32 array"},
      {"an array member referring to a string",
       OneMember('a', NrbfBytes().Ref(3).str(), NrbfBytes().String(3, "x").str()),
       "member 'm' (an Int32 array) refers to object 3, which is a string"},
      {"a string member referring to its own class",
       OneMember('s', NrbfBytes().Ref(1).str()),
       "which is a class object"},
      {"a string record where an array belongs",
       OneMember('a', NrbfBytes().String(3, "x").str()),
       "member 'm' (an Int32 array) holds a 0x06 (BinaryObjectString) record"},
      {"a MemberPrimitiveTyped value",
       OneMember('s', NrbfBytes().U8(0x08).U8(0x08).I32(5).str()),
       "holds a 0x08 (MemberPrimitiveTyped) record"},
      {"the root id names nothing",
       NrbfBytes().Header(5).Library(2, "L").Class(1, "C", {}, 2).End().str(),
       "the header's root id 5 names no object in the file"},
      {"root id 0", NrbfBytes().Header(0).End().str(), "the header's root id 0 names no object"},
      {"an object id used twice",
       NrbfBytes().Header().String(1, "a").String(1, "b").End().str(),
       "object id 1 is defined twice (first at byte 17)"},
      {"object id 0",
       NrbfBytes().Header().String(0, "a").End().str(),
       "object id 0 is not a valid id"},
      {"a library id used twice",
       NrbfBytes().Header().Library(2, "L").Library(2, "M").End().str(),
       "library id 2 is defined twice"},
      {"a class naming a missing library",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", {}, 5).End().str(),
       "class 'C' names library 5, which the file does not define"},
      {"a member name used twice",
       NrbfBytes().Header().Library(2, "L").Class(1, "C", {{"m", 'i'}, {"m", 'i'}}, 2)
           .I32(1).I32(2).End().str(),
       "member 'm' appears twice in class 'C'"},
      {"a string length past the end",
       WithRecord(NrbfBytes().U8(0x06).I32(3).Raw("\xff\xff\xff\xff\x07").Raw("abc").str()),
       "truncated: a string value of 2147483647 bytes, but only 4 bytes are left (at byte 22)"},
      {"a length prefix of six bytes",
       WithRecord(NrbfBytes().U8(0x06).I32(3).Raw("\xff\xff\xff\xff\x8f\x01").str()),
       "the length of a string value exceeds 2147483647 bytes"},
      {"a length prefix over 31 bits",
       WithRecord(NrbfBytes().U8(0x06).I32(3).Raw("\xff\xff\xff\xff\x08").str()),
       "exceeds 2147483647 bytes"},
      {"an array length past the end",
       WithRecord(NrbfBytes().U8(0x0f).I32(3).I32(INT_MAX).U8(0x08).str()),
       "truncated: an array of 2147483647 Int32 values, but only 1 bytes are left"},
      {"a negative array length",
       WithRecord(NrbfBytes().U8(0x0f).I32(3).I32(-1).U8(0x08).str()),
       "array length -1 is negative"},
      {"an array of bytes",
       WithRecord(NrbfBytes().U8(0x0f).I32(3).I32(1).U8(0x02).U8(7).str()),
       "an array of Byte is not used by a save file"},
      {"a member count past the end",
       ClassHead().I32(INT_MAX).End().str(),
       "truncated: 2147483647 members, but only 1 bytes are left"},
      {"a negative member count",
       ClassHead().I32(-3).End().str(),
       "member count -3 is negative"},
      {"an Int64 member",
       ClassHead().I32(1).Lps("bolum").U8(0x00).U8(0x09).I32(2).Raw("12345678").End().str(),
       "member 'bolum' is of type Int64; a save record holds only Int32, String and Int32[]"},
      {"a Byte[] member",
       ClassHead().I32(1).Lps("b").U8(0x07).U8(0x02).I32(2).Null().End().str(),
       "member 'b' is of type Byte[]"},
      {"an Object member",
       ClassHead().I32(1).Lps("o").U8(0x02).I32(2).Null().End().str(),
       "member 'o' is of binary type Object"},
      {"a Class member",
       ClassHead().I32(1).Lps("o").U8(0x04).Lps("D").I32(2).I32(2).Null().End().str(),
       "member 'o' is of binary type Class"},
      {"an unknown binary type",
       ClassHead().I32(1).Lps("o").U8(0x08).I32(2).End().str(),
       "member 'o' has unknown binary type 0x08"},
  };
  // Record types that the format defines but the reader refuses by name, unlike 0x12 and 0xff
  // above, which it reports as unknown. The type byte alone is enough, because the expected
  // message points at byte 17, where that byte stands.
  const std::pair<uint8_t, const char*> refusedTypes[] = {
      {0x01, "ClassWithId"}, {0x02, "SystemClassWithMembers"}, {0x03, "ClassWithMembers"},
      {0x04, "SystemClassWithMembersAndTypes"}, {0x07, "BinaryArray"},
      {0x08, "MemberPrimitiveTyped"}, {0x0d, "ObjectNullMultiple256"},
      {0x0e, "ObjectNullMultiple"}, {0x10, "ArraySingleObject"}, {0x11, "ArraySingleString"},
      {0x15, "MethodCall"}, {0x16, "MethodReturn"}};
  std::vector<std::pair<std::string, char>> many;
  // The <= makes one member more than the limit. The expected message spells out 4097 and 4096, so
  // it has to change together with kMaxMembers.
  for (int i = 0; i <= nrbf::kMaxMembers; ++i) many.emplace_back("m" + std::to_string(i), 'i');
  NrbfBytes tooMany;
  tooMany.Header().Library(2, "L").Class(1, "C", many, 2);
  // A value is written for each member, which leaves the member count as the one thing wrong with
  // the stream.
  for (size_t i = 0; i < many.size(); ++i) tooMany.I32(0);
  cases.push_back({"too many members", tooMany.End().str(),
                   "class 'C' declares 4097 members, more than the 4096 a save file may have"});
  for (const auto& [type, name] : refusedTypes) {
    static const char digits[] = "0123456789abcdef";
    // Two lower-case digits, high half first, as the messages print them: 0x0d gives '0' and then
    // 'd'.
    const std::string hex = std::string("0x") + digits[type >> 4] + digits[type & 15];
    cases.push_back({name, WithRecord(std::string(1, static_cast<char>(type))),
                     "record type " + hex + " (" + name +
                         ") is not used by a save file (at byte 17)"});
  }

  for (const RefusalCase& c : cases) {
    nrbf::ReadResult got = nrbf::Read(c.bytes);
    // These are EXPECT checks so that one wrong message does not hide the results of the remaining
    // cases.
    EXPECT_FALSE(got.ok) << c.name;
    EXPECT_NE(got.error.find(c.error), std::string::npos)
        << c.name << "\n  got:  " << got.error << "\n  want: " << c.error;
  }
}

// The limit applies to the size after references are followed, not to the size of the file. This
// stream is little more than 1 MiB long, since a reference takes 5 bytes however large its string
// is.
TEST(NrbfRead, RefusesReferencesThatWouldExpandPastTheLimit) {
  // One 1 MiB string named by 70 members would expand to 70 MiB.
  const std::string big(size_t{1} << 20, 'x');
  std::vector<std::pair<std::string, char>> types;
  for (int i = 0; i < 70; ++i) types.emplace_back("m" + std::to_string(i), 's');
  NrbfBytes b;
  b.Header().Library(2, "L").Class(1, "C", types, 2).String(3, big);
  // Starts at 1 because member m0 already holds the string record itself; the other 69 refer to
  // it.
  for (int i = 1; i < 70; ++i) b.Ref(3);
  nrbf::ReadResult got = nrbf::Read(b.End().str());
  EXPECT_FALSE(got.ok);
  EXPECT_NE(got.error.find("expand to more than 64 MiB"), std::string::npos) << got.error;

  // Sixty of them stay within it.
  NrbfBytes fits;
  // Cuts the type list to the first 60 members, which then expand to 60 MiB. The loop below has to
  // use the same count, or the values would not match the declared members.
  types.resize(60);
  fits.Header().Library(2, "L").Class(1, "C", types, 2).String(3, big);
  for (int i = 1; i < 60; ++i) fits.Ref(3);
  EXPECT_TRUE(nrbf::Read(fits.End().str()).ok);
}

// Cuts each stream at every length from 0 to one byte short of the whole. The last cut loses just
// MessageEnd, and that must be reported as a truncation too.
TEST(NrbfRead, EveryTruncationIsReportedAsOne) {
  const std::string files[] = {SampleBytes(), nrbf::Write(Mixed())};
  for (const std::string& file : files) {
    // The whole stream has to read first; otherwise the refusals below would say nothing about the
    // cuts.
    ASSERT_TRUE(nrbf::Read(file).ok);
    for (size_t n = 0; n < file.size(); ++n) {
      nrbf::ReadResult got = nrbf::Read(std::string_view(file).substr(0, n));
      ASSERT_FALSE(got.ok) << "prefix of " << n << " bytes";
      // rfind with position 0 matches only at the start, so the message must begin with these
      // words. The empty prefix has a message of its own and is allowed it only at n == 0.
      const bool named = got.error.rfind("truncated: ", 0) == 0 ||
                         (n == 0 && got.error.rfind("the file is empty", 0) == 0);
      ASSERT_TRUE(named) << "prefix of " << n << " bytes: " << got.error;
    }
  }
}

}  // namespace
}  // namespace lr
