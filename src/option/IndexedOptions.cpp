/*
 * Compares, randomly fills and extends the solver-specific options of variables, objectives and
 * constraints. What the kinds have in common is written once as templates and instantiated here;
 * they differ by their OptionKind and by the list that kList names. The add methods append one
 * element, and the set methods take a whole array.
 */
#include "option/IndexedOptions.h"

#include "option/ListOperations.h"

namespace qv {

template <const OptionKind& kKind>
bool IndexedOptionElement<kKind>::IsEqual(const IndexedOptionElement& that) const {
  using T = IndexedOptionElement;
  return equalMembers(*this, that, &T::idx, &T::name, &T::value, &T::lbValue, &T::ubValue);
}

template <const OptionKind& kKind>
bool IndexedOptionElement<kKind>::setRandom(double density, bool /*conformant*/) {
  idx = drawIndex(kKind);
  fillTexts(density, name, value, lbValue, ubValue);
  return true;
}

// The header only declares the methods of the template, so a further kind links only if it gets a
// line here too.
template struct IndexedOptionElement<kVariableOptions>;
template struct IndexedOptionElement<kObjectiveOptions>;
template struct IndexedOptionElement<kConstraintOptions>;

template <class Self>
bool IndexedOption<Self>::IsEqual(const Self& that) const {
  const auto& self = static_cast<const Self&>(*this);
  // The texts come first because && stops at the first difference, so the lists are walked only
  // when the texts agree. When comparesEnumerations is false, the last term is true without a look
  // at the enumerations.
  return equalMembers(self, that, &Self::name, &Self::value, &Self::solver, &Self::category,
                      &Self::type, &Self::description) &&
         equalLists(self, that, Self::kList.count, Self::kList.entries) &&
         (!Self::kKind.comparesEnumerations ||
          equalLists(self, that, &Self::numberOfEnumerations, &Self::enumeration));
}

template <class Self>
bool IndexedOption<Self>::setRandom(double density, bool conformant) {
  // Set ahead of the draws, so that the name does not depend on the density.
  name = kRandomString;
  fillTexts(density, name, value, solver, category, type, description);
  if (!drawWithDensity(density)) return true;
  // One call fills either the enumerations or the elements, not both: a draw of 0.7 takes the
  // enumerations, one of 0.5 or less the elements.
  if (QVRand() > 0.5) {
    fillList(density, conformant, 0, numberOfEnumerations, enumeration,
             Self::kKind.lowestRandomEnumerated, Self::kKind.highestRandomEnumerated);
  } else {
    // The list of elements is a member of Self, so the member pointers in kList can be applied
    // only after this cast.
    auto& self = static_cast<Self&>(*this);
    fillList(density, conformant, 0, self.*Self::kList.count, self.*Self::kList.entries);
  }
  return true;
}

template struct IndexedOption<OtherVariableOption>;
template struct IndexedOption<OtherObjectiveOption>;
template struct IndexedOption<OtherConstraintOption>;

bool OtherVariableOption::addVar(int idx, std::string value, std::string lbValue,
                                 std::string ubValue) {
  // The values follow the member order of IndexedOptionElement. The last three are all strings, so
  // a swap would compile and mix up the value and its bounds.
  return addIndexedEntry(*this, kKind,
                         {idx, {}, std::move(value), std::move(lbValue), std::move(ubValue)});
}

bool OtherVariableOption::setVar(int n, std::span<const OtherVarOption> elements) {
  return setEntries(*this, n, elements);
}

bool OtherObjectiveOption::addObj(int idx, std::string value, std::string lbValue,
                                  std::string ubValue) {
  return addIndexedEntry(*this, kKind,
                         {idx, {}, std::move(value), std::move(lbValue), std::move(ubValue)});
}

bool OtherObjectiveOption::setObj(int n, std::span<const OtherObjOption> elements) {
  return setEntries(*this, n, elements);
}

bool OtherConstraintOption::addCon(int idx, std::string value, std::string lbValue,
                                   std::string ubValue) {
  return addIndexedEntry(*this, kKind,
                         {idx, {}, std::move(value), std::move(lbValue), std::move(ubValue)});
}

bool OtherConstraintOption::setCon(int n, std::span<const OtherConOption> elements) {
  return setEntries(*this, n, elements);
}

}  // namespace qv
