#pragma once

#include <string>
#include <string_view>

#include "instance/QVInstance.h"

namespace qv::test {

/// A QViL document around the content of its instanceData element, all on one line.
std::string documentOf(std::string_view data);

/// A document, on many lines, with every element of the format.
extern const std::string kFullDocument;

std::string repeated(std::string_view text, int count);

/// Every value of the instance's data but objective weights and the time domain, one line for each
/// entry. Written without the QViL writer, so that it can judge it.
std::string dump(const QVInstance& instance);

/// Expects the same problem after writing and reading, in every form that the writer has.
void expectRoundTrip(const QVInstance& instance);

}  // namespace qv::test
