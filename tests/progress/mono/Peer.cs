// Save file peer: writes and checks save files with .NET's own
// BinaryFormatter, so the C++ reader and writer are held to what the .NET
// side really does.
//
//   mono peer.exe write CASE FILE   serializes the record of CASE into FILE
//   mono peer.exe check CASE FILE   deserializes FILE and compares every field
//                                   with CASE (exit 1 and a list of differences)
//
// Cases: "fresh" (a new record: its equal strings are the interned literals ""
// and "*", so BinaryFormatter writes them once and refers to them after) and
// "mixed" (Turkish text, negative and extreme numbers, 189-character boards,
// equal strings built at run time and so written in full, one string shared
// by two fields, a null string, JSON-sensitive characters).
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Assets.Scripts;

static class Peer {
  const int F = 7;
  const int O = 1000000000;

  static string Board(string letters, int length) {
    var sb = new StringBuilder();
    for (int i = 0; i < length; ++i) sb.Append(letters[i % letters.Length]);
    return sb.ToString();
  }

  static Veri Case(string name) {
    var v = new Veri();
    if (name == "fresh") return v;
    if (name != "mixed") throw new ArgumentException("unknown case " + name);
    for (int i = 0; i < 51; ++i) v.cicek[i] = i * i - 7;
    v.cicek[49] = int.MaxValue;
    v.cicek[50] = int.MinValue;
    v.ibreW = 199;
    v.ibreWgeri = -1;
    v.bolum = F * 57 - O;
    v.rastBolum = 12;
    v.jeton = F * 1234 - O;
    v.bonusBolum = -3;
    v.birikenDamla = int.MinValue;
    v.dakika = int.MaxValue;
    v.oyuncuNo = "ABC-123-456";
    v.kutuK = Board("AĞÜŞÖÇİIBCDEFGHJK", 189);
    v.kutuKrast = Board("AĞÜŞÖÇİIBCDEFGHJK", 189);  // equal, another instance
    v.silKelime = "ağaç,böcek,çiçek";
    v.silKelimeRast = "*";
    v.extKelime = "ağaç,böcek,çiçek,dağ,eşek,ılık,iğne,öykü,şeker,üzüm,İzmir,ÇAĞRI";
    v.extKelimeRast = null;
    v.kutuBonusBlm = "tırnak \"x\" ters\\bölü\nyeni\tsekme\u0001son";
    v.silKelimeBonusBlm = v.extKelime;  // the same instance: written as a reference
    v.extKelimeBonusBlm = "";
    return v;
  }

  static int Check(Veri want, object got) {
    var v = got as Veri;
    if (v == null) {
      Console.Error.WriteLine("root object is " + (got == null ? "null" : got.GetType().FullName));
      return 1;
    }
    int bad = 0;
    Action<string, object, object> eq = (field, w, g) => {
      if (!Equals(w, g)) {
        Console.Error.WriteLine(field + ": want " + Show(w) + ", got " + Show(g));
        ++bad;
      }
    };
    if (v.cicek == null) {
      Console.Error.WriteLine("cicek: null");
      ++bad;
    } else {
      eq("cicek.Length", want.cicek.Length, v.cicek.Length);
      for (int i = 0; i < Math.Min(want.cicek.Length, v.cicek.Length); ++i)
        eq("cicek[" + i + "]", want.cicek[i], v.cicek[i]);
    }
    // The game's record has no null strings: a null of the case comes back
    // from the C++ writer as "".
    Func<string, string> s = x => x ?? "";
    eq("ibreW", want.ibreW, v.ibreW);
    eq("ibreWgeri", want.ibreWgeri, v.ibreWgeri);
    eq("bolum", want.bolum, v.bolum);
    eq("rastBolum", want.rastBolum, v.rastBolum);
    eq("jeton", want.jeton, v.jeton);
    eq("bonusBolum", want.bonusBolum, v.bonusBolum);
    eq("birikenDamla", want.birikenDamla, v.birikenDamla);
    eq("dakika", want.dakika, v.dakika);
    eq("oyuncuNo", s(want.oyuncuNo), v.oyuncuNo);
    eq("kutuK", s(want.kutuK), v.kutuK);
    eq("kutuKrast", s(want.kutuKrast), v.kutuKrast);
    eq("silKelime", s(want.silKelime), v.silKelime);
    eq("silKelimeRast", s(want.silKelimeRast), v.silKelimeRast);
    eq("extKelime", s(want.extKelime), v.extKelime);
    eq("extKelimeRast", s(want.extKelimeRast), v.extKelimeRast);
    eq("kutuBonusBlm", s(want.kutuBonusBlm), v.kutuBonusBlm);
    eq("silKelimeBonusBlm", s(want.silKelimeBonusBlm), v.silKelimeBonusBlm);
    eq("extKelimeBonusBlm", s(want.extKelimeBonusBlm), v.extKelimeBonusBlm);
    return bad == 0 ? 0 : 1;
  }

  static string Show(object o) {
    return o == null ? "null" : o is string ? "\"" + o + "\"" : o.ToString();
  }

  static int Main(string[] args) {
    if (args.Length != 3 || (args[0] != "write" && args[0] != "check")) {
      Console.Error.WriteLine("usage: peer.exe write|check CASE FILE");
      return 2;
    }
    var formatter = new BinaryFormatter();
    try {
      if (args[0] == "write") {
        using (var f = File.Create(args[2])) formatter.Serialize(f, Case(args[1]));
        return 0;
      }
      object got;
      using (var f = File.OpenRead(args[2])) got = formatter.Deserialize(f);
      return Check(Case(args[1]), got);
    } catch (Exception e) {
      Console.Error.WriteLine(args[0] + " " + args[2] + ": " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
