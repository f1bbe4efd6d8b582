/*
 * Passes the command-line arguments to runProgram and returns its result as the exit status.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app/RunProgram.h"

int main(int argc, char** argv) {
  // With argc 0, min keeps the range empty rather than reversed.
  return qv::runProgram(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}
