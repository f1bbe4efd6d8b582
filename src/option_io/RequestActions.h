#pragma once

#include "option_io/Attributes.h"
#include "option_io/RequestRules.h"

// What the grammar does in the header and the general, system, service and job parts. A `begin`
// runs at the start keyword of an element, a `check` after its attributes, an `end` after its end.

namespace qv::qvol {

void endHeader(QVOption& option, Data& data, const GeneralFileHeader& header);

void beginChild(Data& data, const ChildRule& rule);

void beginText(Data& data, const TextRule& rule);
void storeText(QVOption& option, Data& data, std::string_view text);
void endPassword(Data& data);

void readTextType(Data& data, const TypedTextRule& rule, std::string_view type);
void endTypedText(QVOption& option, Data& data, const TypedTextRule& rule, std::string_view text);

void beginQuantity(Data& data, const QuantityRule& rule);
void storeQuantity(QVOption& option, Data& data, double value);
void storeMinCPUNumber(QVOption& option, Data& data, int value);
void endMaxTime(QVOption& option, Data& data, double value);

void beginOtherOptions(Data& data, const OtherOptionsRule& rule);
void beginOtherOption(Data& data);
void checkOtherOptionName(const Data& data);
void checkOtherOption(const Data& data);
void endOtherOption(QVOption& option, Data& data);
void endOtherOptions(const Data& data);

void beginJobList(Data& data, const JobListRule& rule);
void addJobText(Data& data, std::string_view text);
void beginPathPair(Data& data);
void endPathPair(Data& data);
void endJobList(QVOption& option, Data& data);

}  // namespace qv::qvol
