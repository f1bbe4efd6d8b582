/*
 * Holds the state for reading one list of quadratic terms into a structure supplied by the caller;
 * declare must precede the first beginTerm, which tests against the count.
 */
#pragma once

#include "instance/InstanceData.h"
#include "instance_io/GrammarChecks.h"

namespace qv {

/// The grammar's actions for the quadraticCoefficients element.
class QuadraticBuilder {
 public:
  QuadraticBuilder(const GrammarChecks& checks, QuadraticCoefficients& terms)
      : checks_(checks), terms_(terms) {}

  void declare(int count) { terms_.numberOfQuadraticTerms = count; }
  void beginTerm();
  void setIdx(int idx);
  void setIdxOne(int idx);
  void setIdxTwo(int idx);
  void setCoef(double coef);
  void endTerm() const;
  void finish() const;

 private:
  // Both are references, so their targets must outlive the builder.
  const GrammarChecks& checks_;
  QuadraticCoefficients& terms_;
  // These four describe the current term; beginTerm clears them.
  bool qTermIdxSeen_ = false;
  bool qTermIdxOneSeen_ = false;
  bool qTermIdxTwoSeen_ = false;
  bool qTermCoefSeen_ = false;
};

}  // namespace qv
