#pragma once

#include <string>
#include <vector>

#include "instance/InstanceData.h"
#include "instance_io/GrammarChecks.h"

namespace qv {

/// The grammar's actions for the nonlinearExpressions element. Trees grow from the leaves: each
/// finished subtree waits on a stack for the end tag of its parent.
class NonlinearBuilder {
 public:
  NonlinearBuilder(const GrammarChecks& checks, NonlinearExpressions& expressions)
      : checks_(checks), expressions_(expressions) {}

  void declare(int count);
  void beginNl();
  void setRow(int idx);
  void endNl();
  void finish() const;

  /// Puts a new node over the last subtrees.
  void add(NodeCode code, int numberOfChildren);

  void beginNumber();
  void setNumberValue(double value);
  void setNumberType(const std::string& type);
  void setNumberId(const std::string& id);

  void beginVariable();
  void setVariableIdx(int idx);
  void setVariableCoef(double coef);
  void endVariable(int numberOfChildren);

 private:
  QVnLNodeNumber& currentNumber() { return static_cast<QVnLNodeNumber&>(*subtrees_.back()); }
  QVnLNodeVariable& currentVariable() { return static_cast<QVnLNodeVariable&>(*subtrees_.back()); }
  void moveLastSubtreesInto(QVnLNode& parent, int count);

  const GrammarChecks& checks_;
  NonlinearExpressions& expressions_;
  std::vector<NodePtr> subtrees_;
  bool numberValueSeen_ = false;
  bool numberTypeSeen_ = false;
  bool numberIdSeen_ = false;
  bool variableIdxSeen_ = false;
  bool variableCoefSeen_ = false;
};

}  // namespace qv
