#include "option/JobOption.h"

#include "option/ListOperations.h"

namespace qv {
namespace {

bool addText(auto& list, std::string text, std::string_view emptyText) {
  return text.empty() ? refuseAloud(emptyText) : addEntry(list, std::move(text));
}

}  // namespace

bool JobDependencies::addJobID(std::string id) {
  return addText(*this, std::move(id), "the name of a jobID cannot be empty.");
}

bool JobDependencies::setJobID(int n, TextSpan jobIDs) { return setEntries(*this, n, jobIDs); }

bool DirectoriesAndFiles::addPath(std::string newPath) {
  return addText(*this, std::move(newPath), "the path cannot be empty.");
}

bool DirectoriesAndFiles::setPath(int n, TextSpan paths) { return setEntries(*this, n, paths); }

bool Processes::addProcess(std::string name) {
  return addText(*this, std::move(name), "the name of a process cannot be empty.");
}

bool Processes::setProcess(int n, TextSpan names) { return setEntries(*this, n, names); }

bool PathPair::IsEqual(const PathPair& that) const {
  return equalMembers(*this, that, &PathPair::from, &PathPair::to, &PathPair::makeCopy);
}

bool PathPair::setRandom(double density, bool /*conformant*/) {
  from = to = kRandomString;
  if (drawWithDensity(density)) makeCopy = QVRand() <= 0.5;
  return true;
}

bool PathPairs::addPathPair(std::string from, std::string to, bool makeCopy) {
  if (from.empty()) return refuseAloud(R"(the "from" path cannot be empty.)");
  if (to.empty()) return refuseAloud(R"(the "to" path cannot be empty.)");
  return addEntry(*this, {std::move(from), std::move(to), makeCopy});
}

bool PathPairs::setPathPair(int n, std::span<const PathPair> pairs) {
  return setEntries(*this, n, pairs);
}

bool PathPairs::setPathPair(TextSpan from, TextSpan to, const std::vector<bool>& makeCopy, int n) {
  if (!haveEntries(n, from, to, makeCopy)) return false;
  resetEntries(*this, n);
  for (int k = 0; k < n; ++k) pathPair[k] = {from[k], to[k], makeCopy[k]};
  return true;
}

bool JobOption::IsEqual(const JobOption& that) const {
  using T = JobOption;
  return equalMembers(*this, that, &T::requestedStartTime, &T::maxTime, &T::dependencies,
                      &T::requiredDirectories, &T::requiredFiles, &T::directoriesToMake,
                      &T::filesToMake, &T::inputDirectoriesToMove, &T::inputFilesToMove,
                      &T::outputFilesToMove, &T::outputDirectoriesToMove, &T::filesToDelete,
                      &T::directoriesToDelete, &T::processesToKill, &T::otherOptions);
}

bool JobOption::setRandom(double density, bool conformant) {
  if (drawWithDensity(density)) requestedStartTime = "1997-08-11T01:23:45-09:13";
  fillParts(density, conformant, maxTime, dependencies, requiredDirectories, requiredFiles,
            directoriesToMake, filesToMake, inputDirectoriesToMove, inputFilesToMove,
            outputFilesToMove, outputDirectoriesToMove, filesToDelete, directoriesToDelete,
            processesToKill, otherOptions);
  return true;
}

}  // namespace qv
