/*
 * Joins the configured version and fixed lines into the banner text.
 */
#include "common/Version.h"

#include "common/Settings.h"

namespace qv {

std::string QVgetVersionInfo() {
  // __DATE__ is the day on which this source was compiled, so a build that reuses its object file
  // shows the earlier date.
  return "\n\n"
         "Quorvane Solver\n"
         "Main Authors: the QVSolverService developers\n"
         "Licence: none stated; the solver libraries are under their own licences\n"
         "QV Version: " +
         std::string(settings::kVersion) +
         "\n"
         "Build Date: " __DATE__
         "\n"
         "SVN Version: 4402\n"
         "\n";
}

}  // namespace qv
