#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/TestSupport.h"

namespace qv::test {

using Arguments = std::vector<std::string>;

/// How a run of the program went.
struct Outcome {
  /// The exit status; negative for a signal.
  int status = 0;
  /// Standard output after the banner.
  std::string output;

  /// The first QVrL document of the output, or the empty text.
  std::string result() const;
};

/// Runs the built program in a directory of its own, which holds a copy of examples/.
class ProgramFixture : public testing::Test {
 protected:
  ProgramFixture();

  Outcome run(Arguments arguments, std::string_view input = "") const;

  /// What the shell printed in answer to each line, and at the end of the input.
  std::vector<std::string> shell(std::string_view input) const;

  /// The content of a file of the directory, or "(no file)".
  std::string file(std::string_view name) const;

  /// Makes a browser that copies the file it is given to "shown", and returns its path.
  std::string makeBrowser() const;

  const TemporaryDirectory directory;
};

/// The objective value of a QVrL document; NaN when it has none.
double objectiveOf(std::string_view document);

}  // namespace qv::test
