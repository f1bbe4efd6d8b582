#pragma once

#include <optional>
#include <string>
#include <vector>

#include "instance/InstanceData.h"
#include "instance_io/GrammarChecks.h"

namespace qv {

/// The grammar's actions for the timeDomain element.
class TimeDomainBuilder {
 public:
  TimeDomainBuilder(const GrammarChecks& checks, InstanceData& data)
      : checks_(checks), data_(data) {}

  void begin() { data_.timeDomain.emplace(); }

  void declareStages(int count);
  void beginStage();
  void setStageName(const std::string& name) { stage().name = name; }
  void endStage();
  void finishStages();

  /// The variables, constraints or objectives of the current stage; `kind` is an ObjectKind.
  void beginList(int kind);
  void setListCount(int count);
  void setStartIdx(int idx);
  void beginMember() const;
  void addMember(int idx);
  void endList();

  /// An interval is accepted, but its start and horizon are not kept.
  void setIntervalHorizon();
  void setIntervalStart();
  void endInterval();

 private:
  struct Kind;

  struct List {
    int kind = 0;
    int count = 0;
    std::optional<int> startIdx;
    std::vector<TimeDomainStageMember> members;
  };

  Kind describe(int kind) const;
  TimeDomainStages& stages() { return *data_.timeDomain->stages; }
  TimeDomainStage& stage() { return stages().stage.back(); }
  void checkIndex(long long idx) const;
  void checkCoverage(int kind);

  const GrammarChecks& checks_;
  InstanceData& data_;
  List list_;
  bool intervalHorizonSeen_ = false;
  bool intervalStartSeen_ = false;
};

}  // namespace qv
