/*
 * Collects quadratic terms one at a time: beginTerm appends a term, the setters fill the last one
 * and mark what they have seen, endTerm rejects a term that lacks an index, and finish compares
 * the total with the declared count.
 */
#include "instance_io/QuadraticBuilder.h"

#include "common/Model.h"

namespace qv {

void QuadraticBuilder::beginTerm() {
  // Tested before the append: with 2 declared, the third call fails.
  if (sizeOf(terms_.qTerm) >= terms_.numberOfQuadraticTerms)
    checks_.fail("too many QuadraticTerms");
  terms_.qTerm.emplace_back();
  qTermIdxSeen_ = qTermIdxOneSeen_ = qTermIdxTwoSeen_ = qTermCoefSeen_ = false;
}

void QuadraticBuilder::setIdx(int idx) {
  checks_.once(qTermIdxSeen_, "too many qTerm idx attributes");
  terms_.qTerm.back().idx = checks_.rowIndex(idx);
}

void QuadraticBuilder::setIdxOne(int idx) {
  terms_.qTerm.back().idxOne = checks_.variableIndex(idx);
  checks_.once(qTermIdxOneSeen_, "too many qTerm idxOne attributes");
}

void QuadraticBuilder::setIdxTwo(int idx) {
  terms_.qTerm.back().idxTwo = checks_.variableIndex(idx);
  checks_.once(qTermIdxTwoSeen_, "too many qTerm idxTwo attributes");
}

void QuadraticBuilder::setCoef(double coef) {
  terms_.qTerm.back().coef = coef;
  checks_.once(qTermCoefSeen_, "too many qTerm coef attributes");
}

// A missing coef passes, and the term then keeps the coef that it was constructed with.
void QuadraticBuilder::endTerm() const {
  if (!qTermIdxSeen_) checks_.fail("the qTerm attribute idx is required");
  if (!qTermIdxOneSeen_) checks_.fail("the qTerm attribute idxOne is required");
  if (!qTermIdxTwoSeen_) checks_.fail("the qTerm attribute idxTwo is required");
}

// beginTerm has already refused a surplus, so only a shortfall is left to find.
void QuadraticBuilder::finish() const {
  if (sizeOf(terms_.qTerm) < terms_.numberOfQuadraticTerms) {
    checks_.fail("actual number of qterms less than numberOfQuadraticTerms");
  }
}

}  // namespace qv
