#pragma once
#include <array>
#include <string>
#include <vector>

namespace lr {

// Interface message `i` of the edition ("TUR" or anything else for English).
const char* YazMetni(const std::string& dil, int i);
std::vector<std::string> YazTablosu(const std::string& dil);
void RankTablolari(const std::string& dil, std::array<int, 17>& gecis, std::array<std::string, 17>& isim,
                   std::array<std::string, 20>& kutuBilgi);

}  // namespace lr
