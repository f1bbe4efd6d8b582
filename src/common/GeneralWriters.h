#pragma once

#include <string>

#include "common/BasisStatus.h"
#include "common/GeneralTypes.h"

// The XML text of the general types. `addWhiteSpace` asks for a line break after each element,
// `writeBase64` for vectors as one base64BinaryData element instead of runs of el elements.

namespace qv {

/// One element for each text that is not empty.
std::string writeGeneralFileHeader(const GeneralFileHeader& header, bool addWhiteSpace);

/// Two equal values make a run, and so do three in arithmetic progression.
std::string writeIntVectorData(const IntVector& vector, bool addWhiteSpace, bool writeBase64);

/// Only equal values make a run.
std::string writeDblVectorData(const DoubleVector& vector, bool addWhiteSpace, bool writeBase64);

/// One element for each list that is present.
std::string writeBasisStatus(const BasisStatus& status, bool addWhiteSpace, bool writeBase64);

/// One enumeration element; only the elements inside it get line breaks.
std::string writeOtherOptionEnumeration(const OtherOptionEnumeration& enumeration,
                                        bool addWhiteSpace, bool writeBase64);

}  // namespace qv
