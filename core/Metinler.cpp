// The edition's text tables: interface messages and ranks.
#include <array>

#include "core/Metinler.h"
#include "core/OyunYK.h"

namespace lr {

namespace {

// Interface messages by index, one column per edition. Indices missing here hold empty text.
const std::array<const char*, 57> kYazTUR = [] {
  std::array<const char*, 57> a{};
  a.fill("");
  a[0] = "HARF YAĞMURU";
  a[1] = "YÜKLENİYOR";
  a[2] = "Tebrikler\nTüm kelimeleri\nbuldunuz!";
  a[3] = "Tebrikler, +20 jeton kazandınız!";
  a[4] = "GÜNCELLE";
  a[5] = "Harf Yağmuru";
  a[6] = "EKSTRA";
  a[7] = "BÖLÜM";
  a[8] = "T E B R İ K L E R";
  a[9] = "TAMAMLANDI";
  a[10] = "y o k";
  a[11] = "HATA!";
  a[12] = "İPUCU KULLAN";
  a[13] = "PAROLAYI ÇÖZ";
  a[14] = "KELİMEYİ\nBUL";
  a[16] = "BÖLÜM KONUSU";
  a[17] = "Reklam izle, JETON kazan";
  a[18] = "Ekstra kelimeler size jeton kazandırır";
  a[19] = "En az 3 kutu seçmelisin!";
  a[20] = "MÜKEMMEL";
  a[21] = "En az 3 harfli\nkelimeler bulmalısın!";
  a[22] = "Bravo!\nEkstra kelimeler jeton kazandırır";
  a[24] = "TAMAM";
  a[25] = "Ödülü Al";
  a[26] = "JETON ÖDÜLÜ";
  a[27] = "TEŞEKKÜRLER";
  a[28] = "Kelimeyi bul:  ";
  a[29] = "İNTERNET YOK";
  a[30] = "Şu an video yok!\n1 dakika sonra tekrar deneyin";
  a[31] = "Reklamı kapattınız!";
  a[33] = "JETON";
  a[34] = "ÇOK GÜZEL";
  a[35] = "YENİ ÇİÇEK";
  a[36] = "JETON YOK";
  a[37] = "KAYDET";
  a[38] = "ÇOK YAKINDA";
  a[39] = "ÇİÇEK";
  a[40] = "HAZIR";
  a[41] = "Çok iyi gidiyorsun!\n10 kelime daha patlatırsan ZARF açılacak";
  a[42] = "Mükemmel!\n5 kelime daha patlatırsan ZARF açılacak";
  a[43] = "Bravo!\nGünlük Sürpriz Zarf'ın açılmasına sadece 3 kelime kaldı";
  a[44] = "TEBRİKLER!\nZarf açılmaya HAZIR; açmak için üzerine dokun";
  a[45] = "Günlük Sürpriz Zarf";
  a[46] = "İçinde şaşırtıcı bilgiler ve hediye olan bu zarfı açmak için gün bitmeden 15 tane kelime patlat";
  a[47] = "DAMLA ÖDÜLÜ";
  a[48] = "DAMLA";
  a[49] = "İNTERNET YOK";
  a[50] = "İNTERNET VAR";
  a[51] = "Reklam izle, DAMLA kazan";
  return a;
}();
const std::array<const char*, 57> kYazENG = [] {
  std::array<const char*, 57> a{};
  a.fill("");
  a[0] = "LETTER RAIN";
  a[1] = "LOADING";
  a[2] = "Congratulations\nYou’ve Found\nAll Words!";
  a[3] = "You’ve won +20 Coins!";
  a[4] = "UPDATE";
  a[5] = "Letter Rain";
  a[6] = "EXTRA";
  a[7] = "LEVEL";
  a[8] = "CONGRATULATIONS";
  a[9] = "COMPLETED";
  a[10] = "e m p t y";
  a[11] = "ERROR!";
  a[12] = "USE HINT";
  a[13] = "FIGURE OUT";
  a[14] = "FIND\nTHE WORD";
  a[16] = "SUBJECT";
  a[17] = "Watch a video, get COINS";
  a[18] = "Extra words earn you coins";
  a[19] = "Mark at least 3 blocks!";
  a[20] = "PERFECT";
  a[21] = "You must find at least 3 letter words!";
  a[22] = "Well done!\nExtra words earn you coins";
  a[24] = "OK";
  a[25] = "CLAIM";
  a[26] = "FREE COINS";
  a[27] = "THANKS";
  a[28] = "Find the word:  ";
  a[29] = "NO CONNECTION";
  a[30] = "Cannot Video!\nPlease try again in 1 minute";
  a[31] = "You did not watch the AD";
  a[33] = "COINS";
  a[34] = "SO BEAUTIFUL";
  a[35] = "NEW FLOWER";
  a[36] = "NO COINS";
  a[37] = "SAVE";
  a[38] = "COMING SOON";
  a[39] = "GROWTH";
  a[40] = "READY";
  a[41] = "Keep going!\nBlow up 10 more words and the ENVELOPE will open";
  a[42] = "Perfect!\nBlow up 5 more words and the ENVELOPE will open";
  a[43] = "Bravo!\nOnly 3 words left to open the Daily Surprise Envelope";
  a[44] = "CONGRATULATIONS!\nEnvelope READY to open; click to open";
  a[45] = "Daily Surprise Envelope";
  a[46] = "Blow up 15 words before the day ends to open this envelope, which contains fun facts and a gift";
  a[47] = "FREE DROPS";
  a[48] = "DROPS";
  a[49] = "INTERNET OFF";
  a[50] = "INTERNET ON";
  a[51] = "Watch a video, get DROPS";
  return a;
}();
// Rank tables by rank number 1..16.
struct RankRow { int gecisTUR, gecisENG; const char *isimTUR, *isimENG, *kutuTUR, *kutuENG; };
const std::array<RankRow, 16> kRanks = {{
    {20, 20, "YENİ BAŞLAYAN", "BEGINNER", "Kutu Sayısı 3x4 ve 4x5", "3 x 4 Blocks"},
    {40, 60, "İLK ADIMLAR", "FIRST STEP", "Kutu Sayısı 4 x 5", "4 x 5 Blocks"},
    {70, 120, "YENİ MEZUN", "NEW GRADUATE", "Kutu Sayısı 5 x 5", "5 x 6 Blocks"},
    {110, 200, "ÇALIŞKAN", "HARDWORKING", "Kutu Sayısı 5 x 6", "6 x 7 Blocks"},
    {170, 300, "TECRÜBELİ", "EXPERIENCED", "Kutu Sayısı 6 x 6", "7 x 8 Blocks"},
    {250, 450, "UZMAN", "EXPERT", "Kutu Sayısı 6 x 7", "7 x 8 Blocks"},
    {350, 600, "KELİME DEDEKTİFİ", "WORD DETECTIVE", "Kutu Sayısı 7 x 7", "7 x 8 Blocks"},
    {500, 800, "ÜSTÜN ZEKÂ", "GIFTED", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {700, 1000, "PROFESÖR", "PROFESSOR", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {900, 1200, "ŞAMPİYON", "CHAMPION", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {1100, 1400, "EFSANE", "LEGENDARY", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {1400, 1600, "ZİRVE", "PEAK", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {1700, 1800, "NİRVANA 1.KAT", "NIRVANA 1/3", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {2000, 2000, "NİRVANA 2.KAT", "NIRVANA 2/3", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {2300, 2300, "NİRVANA 3.KAT", "NIRVANA 3/3", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
    {9999999, 9999999, "SONSUZLUK", "INFINITY", "Kutu Sayısı 7 x 8", "7 x 8 Blocks"},
}};

}  // namespace

const char* YazMetni(const std::string& dil, int i) {
  // An index outside 0 to 56 gives an empty text instead of reading past the table. The pointer
  // returned is to a constant that lives as long as the program, so it must not be freed.
  if (i < 0 || i >= 57) return "";
  // The match is exact, so "tur" in lower case also gets English.
  return (dil == "TUR" ? kYazTUR : kYazENG)[static_cast<size_t>(i)];
}

// Writes every slot of the three arrays, so a second call replaces the first completely: OyunYK
// loads English in its constructor and may load Turkish over it.
void RankTablolari(const std::string& dil, std::array<int, 17>& gecis, std::array<std::string, 17>& isim,
                   std::array<std::string, 20>& kutuBilgi) {
  const bool tur = dil == "TUR";
  // Ranks count from 1, so slot 0 is a filler that lets the rank number serve as the index.
  gecis[0] = 0;
  isim[0] = "";
  kutuBilgi[0] = "";
  for (size_t r = 1; r <= 16; ++r) {
    const RankRow& row = kRanks[r - 1];
    gecis[r] = tur ? row.gecisTUR : row.gecisENG;
    isim[r] = tur ? row.isimTUR : row.isimENG;
    kutuBilgi[r] = tur ? row.kutuTUR : row.kutuENG;
  }
  // There are 16 ranks but 20 slots here; 17 to 19 repeat rank 16, so an index just above the top
  // rank still finds a text.
  for (size_t r = 17; r < 20; ++r) kutuBilgi[r] = kutuBilgi[16];
}

// Slot i of the result is message i, empty ones included, so the numbers used with sYaz are those
// of the tables above.
std::vector<std::string> YazTablosu(const std::string& dil) {
  std::vector<std::string> out;
  out.reserve(57);
  for (int i = 0; i < 57; ++i) out.emplace_back(YazMetni(dil, i));
  return out;
}

}  // namespace lr
