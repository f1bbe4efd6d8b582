/*
 * Draws numbers, counts and words from the one sequence of rand(), so an added or reordered call
 * changes what later draws give.
 */
#include "common/Random.h"

#include <cstdlib>
#include <utility>

namespace qv {

double QVRand() { return std::rand() / static_cast<double>(RAND_MAX); }

double QViRand(int lower, int upper) {
  if (upper < lower) std::swap(lower, upper);
  return static_cast<double>(lower + std::rand() % (upper + 1LL - lower));
}

bool drawWithDensity(double density) { return density >= QVRand(); }

int drawCount(int least) { return least + static_cast<int>(4 * QVRand()); }

int drawEntryCount(int count, bool conformant, int least) {
  return conformant ? count : drawCount(least);
}

double drawValue() { return QVRand() <= 0.5 ? 3.14156 : 2.71828; }

std::string drawWord(bool conformant, std::string_view first, std::string_view second,
                     std::string_view invalid) {
  // Halving keeps the draw at 0.5 or below, so a conformant word is one of the first two;
  // otherwise the four outcomes take a quarter of the range each.
  const double draw = conformant ? QVRand() / 2 : QVRand();
  if (draw <= 0.25) return std::string(first);
  if (draw <= 0.5) return std::string(second);
  return std::string(draw > 0.75 ? invalid : "");
}

}  // namespace qv
