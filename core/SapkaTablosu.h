#pragma once
// Turkish words the dictionary stores with a circumflex (â, î, û) while the
// board shows plain letters: pairs of plain and circumflex form, in a fixed
// order; the first pair of a plain form is the one used.
#include <utility>
#include <vector>

namespace lr {

const std::vector<std::pair<const char*, const char*>>& SapkaTablosu();

}  // namespace lr
