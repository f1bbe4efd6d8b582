#pragma once

#include <optional>

#include "common/GeneralTypes.h"
#include "option/OtherOptions.h"

// The job part and its lists. No list lets an empty text be appended.

namespace qv {

struct JobDependencies : OptionList<JobDependencies> {
  int numberOfJobIDs = 0;
  std::vector<std::string> jobID;

  bool addJobID(std::string id);
  bool setJobID(int n, TextSpan jobIDs);

  static constexpr OptionListLayout kList{&JobDependencies::numberOfJobIDs, &JobDependencies::jobID,
                                          "jobID", "jobID"};
};

struct DirectoriesAndFiles : OptionList<DirectoriesAndFiles> {
  int numberOfPaths = 0;
  std::vector<std::string> path;

  bool addPath(std::string newPath);
  bool setPath(int n, TextSpan paths);

  static constexpr OptionListLayout kList{&DirectoriesAndFiles::numberOfPaths,
                                          &DirectoriesAndFiles::path, "path", "path"};
};

struct Processes : OptionList<Processes> {
  int numberOfProcesses = 0;
  std::vector<std::string> process;

  bool addProcess(std::string name);
  bool setProcess(int n, TextSpan names);

  static constexpr OptionListLayout kList{&Processes::numberOfProcesses, &Processes::process,
                                          "process", "process"};
};

/// A file or directory to move or copy.
struct PathPair {
  std::string from;
  std::string to;
  bool makeCopy = false;

  bool IsEqual(const PathPair& that) const;
  bool setRandom(double density, bool conformant);
};

struct PathPairs : OptionList<PathPairs> {
  int numberOfPathPairs = 0;
  std::vector<PathPair> pathPair;

  bool addPathPair(std::string from, std::string to, bool makeCopy);
  bool setPathPair(int n, std::span<const PathPair> pairs);

  /// Unlike the other list setters, replaces the pairs that are there.
  bool setPathPair(TextSpan from, TextSpan to, const std::vector<bool>& makeCopy, int n);

  static constexpr OptionListLayout kList{&PathPairs::numberOfPathPairs, &PathPairs::pathPair,
                                          "pathPair", "pathPair"};
};

/// The lists that QVOption::setPathPairs addresses. It takes the kind as an int.
struct PathPairKind {
  enum : int { inputDirectories = 1, inputFiles, outputFiles, outputDirectories };
};

/// When the job runs, and what is to be done before and after.
struct JobOption {
  std::optional<TimeSpan> maxTime;
  std::string requestedStartTime;
  std::optional<JobDependencies> dependencies;
  std::optional<DirectoriesAndFiles> requiredDirectories;
  std::optional<DirectoriesAndFiles> requiredFiles;
  std::optional<DirectoriesAndFiles> directoriesToMake;
  std::optional<DirectoriesAndFiles> filesToMake;
  std::optional<PathPairs> inputDirectoriesToMove;
  std::optional<PathPairs> inputFilesToMove;
  std::optional<PathPairs> outputFilesToMove;
  std::optional<PathPairs> outputDirectoriesToMove;
  std::optional<DirectoriesAndFiles> filesToDelete;
  std::optional<DirectoriesAndFiles> directoriesToDelete;
  std::optional<Processes> processesToKill;
  std::optional<OtherOptions> otherOptions;

  bool IsEqual(const JobOption& that) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
