#pragma once

#include "option_io/OptimizationRules.h"

// What the grammar does in the optimization part. A `begin` runs at the start keyword of an
// element, a `check` after its attributes, an `end` after its end.

namespace qv::qvol {

void beginOptimization(QVOption& option, Data& data);
void readDimension(QVOption& option, Data& data, const SectionRule& rule, int count);
void beginSection(Data& data, const SectionRule& rule);
void checkSection(QVOption& option, Data& data);

// The <var>, <obj> and <con> entries of any list.
void beginEntry(Data& data);
void readIdx(const QVOption& option, Data& data, int idx);
void checkNumeric(const Data& data, const TextAttribute& rule);
void checkEntry(Data& data);

void beginValueList(Data& data, const ValueListRule& rule);
void endValueEntry(Data& data);
void endStringEntry(Data& data);
void endBoundsEntry(Data& data);
void endDualEntry(Data& data);
void endValueList(QVOption& option, Data& data);

void beginSosList(Data& data, int count);
void beginSos(Data& data);
void readSosIdx(Data& data, int sosIdx);
void checkSos(Data& data);
void endSosList(const Data& data);

// The index lists of bases and enumerations.
void beginIndexes(const Data& data, QVgLParserData& group);
void addRun(Data& data, QVgLParserData& group, int first);
void decodeIndexes(const Data& data, QVgLParserData& group, int size, std::string_view text);

void beginBasis(QVOption& option, Data& data);
void endBasisList(QVOption& option, Data& data, const QVgLParserData& group, int status);

void beginOther(Data& data);
void checkOther(QVOption& option, Data& data);
void endOtherEntry(QVOption& option, const Data& data);
void beginEnumeration(Data& data);
void checkEnumeration(const Data& data, QVgLParserData& group);
void endEnumeration(QVOption& option, const Data& data, const QVgLParserData& group);
void endOther(const Data& data);

void beginSolverOptions(QVOption& option, Data& data, int count);
void beginSolverOption(Data& data);
void checkSolverOption(Data& data);
void addItem(Data& data, std::string_view text);
void endSolverOption(QVOption& option, Data& data);
void endSolverOptions(const Data& data, bool emptyTag);

}  // namespace qv::qvol
