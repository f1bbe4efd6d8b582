#pragma once

#include <optional>
#include <string_view>

#include "instance/QVInstance.h"
#include "instance_io/QViLCursor.h"

// The hand-written routines that read the header and the sections that grow with a linear problem,
// straight from the characters. Each moves the cursor past what it has read and throws at the first
// fault.

namespace qv {

// QViLDocument.cpp

/// From the start of the text to the end of the header, or without one up to instanceData.
bool parseInstanceHeader(QViLCursor& cursor, QVInstance& instance);

/// The start tag and the four sections below. An empty instanceData is left to the grammar.
bool parseInstanceData(QViLCursor& cursor, QVInstance& instance);

// QViLLists.cpp. A section that is absent is no fault.

bool parseVariables(QViLCursor& cursor, QVInstance& instance);
bool parseObjectives(QViLCursor& cursor, QVInstance& instance);
bool parseConstraints(QViLCursor& cursor, QVInstance& instance);

/// The coef elements that the objective at that position of the list declares.
bool parseObjCoef(QViLCursor& cursor, int position, QVInstance& instance);

// QViLMatrix.cpp

bool parseLinearConstraintCoefficients(QViLCursor& cursor, QVInstance& instance);

/// False when the element does not come next.
bool parseStart(QViLCursor& cursor, QVInstance& instance);
bool parseRowIdx(QViLCursor& cursor, QVInstance& instance);
bool parseColIdx(QViLCursor& cursor, QVInstance& instance);
bool parseValue(QViLCursor& cursor, QVInstance& instance);

/// The content of the base64BinaryData element at the cursor; nothing when there is none.
std::optional<std::string_view> parseBase64(QViLCursor& cursor, int& entrySize);

}  // namespace qv
