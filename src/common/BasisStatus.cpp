/*
 * Maps a state code to one of the optional index lists and forwards the operation to that list.
 * Access by code goes through listOf, which checks the code before it is used as an index.
 * Comparison and random filling need no code and walk kBasisStatusLists directly.
 */
#include "common/BasisStatus.h"

#include <algorithm>
#include <string>

#include "common/Equality.h"
#include "common/ErrorClass.h"
#include "common/Model.h"
#include "common/Random.h"

namespace qv {
namespace {

auto& listOf(auto& status, int code, const char* routine) {
  if (code < BasisStatusCode::basic || code > BasisStatusCode::unknown) {
    throw ErrorClass(std::string("Unknown basis status encountered in ") + routine);
  }
  // Codes start at 1 and the table at 0: code 3 picks entry 2, atUpper. Status is deduced const or
  // not, so readers and writers share this lookup.
  return status.*kBasisStatusLists[code - 1];
}

}  // namespace

int BasisStatus::getNumberOfEl(int code) const {
  const auto& list = listOf(*this, code, "getBasisStatusNumberOfEl");
  return list ? list->numberOfEl : -1;
}

int BasisStatus::getEl(int code, int j) const {
  const auto& list = listOf(*this, code, "BasisStatus::getEl");
  if (!list) {
    throw ErrorClass('"' + std::string(kBasisStatusNames[code - 1]) +
                     "\" index array never defined in routine BasisStatus::getEl()");
  }
  return list->getEl(j);
}

bool BasisStatus::getIntVector(int code, std::span<int> destination) const {
  const auto& list = listOf(*this, code, "BasisStatus::getIntVector");
  // When the list is absent, the destination is left untouched.
  return list && list->getEl(destination);
}

bool BasisStatus::addIdx(int code, int idx) {
  return ensure(listOf(*this, code, "BasisStatus::addIdx")).extendIntVector(idx);
}

bool BasisStatus::setIntVector(int code, std::span<const int> indexes) {
  return ensure(listOf(*this, code, "BasisStatus::setIntVector")).setIntVector(indexes);
}

bool BasisStatus::IsEqual(const BasisStatus& other) const {
  // An absent list equals only another absent one, not an empty one.
  return std::all_of(kBasisStatusLists.begin(), kBasisStatusLists.end(),
                     [&](auto list) { return isEqual(this->*list, other.*list); });
}

bool BasisStatus::setRandom(double density, bool conformant, int lowest, int highest) {
  for (const auto list : kBasisStatusLists) {
    // A state that is not drawn keeps the list it had.
    if (drawWithDensity(density)) {
      (this->*list).emplace().setRandom(density, conformant, lowest, highest);
    }
  }
  return true;
}

}  // namespace qv
