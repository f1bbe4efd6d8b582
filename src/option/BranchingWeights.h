/*
 * Holds branching weights as vectors of entries, each beside a separately stored count. The
 * weights of integer variables form one flat list, while those of special ordered sets are nested:
 * a list of sets, each with a group weight and its own list of entries. The kList of a struct
 * tells the shared list code which members are the count and the entries.
 */
#pragma once

#include "option/OptionList.h"

namespace qv {

struct BranchingWeight {
  int idx = -1;
  std::string name;
  double value = 0;

  bool IsEqual(const BranchingWeight& that) const;
  bool setRandom(double density, bool conformant);
};

struct IntegerVariableBranchingWeights : OptionList<IntegerVariableBranchingWeights> {
  int numberOfVar = 0;
  std::vector<BranchingWeight> var;

  bool addVar(int idx, double value);
  bool setVar(int n, std::span<const BranchingWeight> entries);
  bool setVar(int n, IndexSpan idx, ValueSpan value, TextSpan name);

  // Stands below the two members because its initializer can name only members that are already
  // declared.
  static constexpr OptionListLayout kList{&IntegerVariableBranchingWeights::numberOfVar,
                                          &IntegerVariableBranchingWeights::var, nullptr, nullptr};
};

/// The weights of one special ordered set.
struct SOSWeights {
  // addSOS refuses a negative index, so -1 cannot be mistaken for the index of a set added that
  // way.
  int sosIdx = -1;
  double groupWeight = 1;
  int numberOfVar = 0;
  std::vector<BranchingWeight> var;

  bool addVar(int idx, double value);
  bool setVar(int n, std::span<const BranchingWeight> entries);

  bool IsEqual(const SOSWeights& that) const;
  bool setRandom(double density, bool conformant);

  static constexpr OptionListLayout kList{&SOSWeights::numberOfVar, &SOSWeights::var,
                                          "BranchingWeight", "var"};
};

/// Refuses a set with a negative number of variables.
struct SOSVariableBranchingWeights : OptionList<SOSVariableBranchingWeights> {
  int numberOfSOS = 0;
  std::vector<SOSWeights> sos;

  bool addSOS(int sosIdx, int numberOfVar, double groupWeight, IndexSpan idx, ValueSpan value,
              TextSpan name);
  bool setSOS(int n, std::span<const SOSWeights> sets);

  static constexpr OptionListLayout kList{&SOSVariableBranchingWeights::numberOfSOS,
                                          &SOSVariableBranchingWeights::sos, "SOS", "sos"};
};

}  // namespace qv
