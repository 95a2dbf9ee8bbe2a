#pragma once
// Turkish inflection for the dictionary: the forms a player writes, made from
// a bare form and its sound-change tags (plural, case endings, possessives,
// and the common verb forms with their persons), following vowel harmony,
// consonant softening, dropped vowels and doubled consonants. The forms are
// candidates: the dictionary keeps those a Turkish spelling dictionary has.
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lr::content {

// The sound changes of a bare form when a vowel-initial suffix is added.
struct KokOzellik {
  bool yumusama = false;  // kitap -> kitabı, ağaç -> ağacı, git -> gidiyor
  bool kg = false;        // the final k becomes g (çelenk -> çelengi)
  bool dusme = false;     // the last vowel drops (ağız -> ağzı, burun -> burnu)
  bool ikizlesme = false; // the final consonant doubles (hak -> hakkı, his -> hissi)
  bool uyumsuz = false;   // the suffixes take front vowels (saat -> saati, kalp -> kalbi)
};

// Lower-case forms of a noun or adjective (the bare form included): the
// plural, the six case endings and -DAki, the possessives, and their
// combinations (kitaplarımızdan, evindeki).
std::vector<std::string> IsimCekimleri(std::string_view kok, const KokOzellik& o);
// Lower-case forms of a verb stem (gel, oku, git): infinitive and verbal
// noun, the past (-DI, -mIş), present progressive, aorist and future with
// their persons, their negatives, the imperative and optative persons, the
// conditional, and the common converbs and participles (-Ip, -ArAk, -IncA,
// -An, -DIğI, -mAsI, -ken).
std::vector<std::string> FiilCekimleri(std::string_view kok, const KokOzellik& o);
// "My X and the family" on a kinship word, with the case endings: amcamlar,
// teyzemlere, dedemlerde.
std::vector<std::string> AileBicimleri(std::string_view kok, const KokOzellik& o);
// "To be" with its persons, past and "if" on a word that is no noun
// (nasılsın, neredeyim, buradaydık).
std::vector<std::string> KopulaBicimleri(std::string_view kok, const KokOzellik& o);

// The words a Hunspell dictionary accepts, as lower-case forms: every stem
// of the .dic file and each stem with the suffixes of its flags. Only
// suffix rules that strip nothing and have no condition are understood (the
// form of the Turkish dictionary); anything else is an error, so nothing is
// accepted on a misreading.
bool HunspellBicimleri(const std::string& affText, const std::string& dicText, std::unordered_set<std::string>& out,
                       std::string& error);

// How often each white-space separated token occurs in a text.
std::unordered_map<std::string, int> KorpusSayilari(const std::string& text);

}  // namespace lr::content
