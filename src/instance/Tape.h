#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "instance/Program.h"

namespace qv {

/// The Taylor polynomials of several quantities.
struct Taylor {
  int degree = 0;
  std::vector<double> values;
  /// `degree` coefficients for each quantity, those of order 1 first.
  std::vector<double> higher;

  Taylor() = default;
  Taylor(std::size_t count, int degree) : degree(degree), values(count), higher(count * degree) {}

  double& at(std::size_t quantity, int order) {
    return order == 0 ? values[quantity] : higher[quantity * degree + order - 1];
  }
};

/// An ADOL-C tape, which stays in memory. This is the only class that knows the library. Any number
/// of tapes can be alive, in any threads. The program must outlive the tape.
class Tape {
 public:
  /// The rows of the program as functions of the variables, which are listed in ascending order.
  Tape(const Program& program, std::vector<int> variables);

  /// Each run of unary instructions as a function of an argument of its own.
  Tape(const Program& program, std::vector<InstructionRange> functions);

  Tape(const Tape&) = delete;
  Tape& operator=(const Tape&) = delete;
  ~Tape();

  /// Carries the polynomials of the arguments to those of the results, which have the same degree.
  void forward(Taylor& arguments, Taylor& results);

  /// For each argument and each order up to the degree: the derivative, by the value of that
  /// argument, of the coefficient of that order of the weighted sum of the results.
  std::vector<double> reverse(Taylor& arguments, std::vector<double> weights);

 private:
  /// The operations in the library's memory, under a tag that no other recording has.
  class Recording {
   public:
    Recording(const Tape& tape, std::size_t stackSize);
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording();

    /// A bound on the values that a reverse sweep of order 1 needs on its stack.
    std::size_t stackNeeded() const;

    short tag = 0;
  };

  void sweep(const Recording& recording, int keep, Taylor& arguments, Taylor& results);

  /// A recording whose stack holds the coefficients up to this order, made for the first reverse
  /// sweep of that order and kept for the later ones while few tapes keep one.
  struct ReverseRecording {
    ReverseRecording(const Tape& tape, std::size_t stackSize, int order)
        : recording(tape, stackSize), order(order) {}

    Recording recording;
    int order;
  };
  const Recording& reverseRecording(int order, std::optional<ReverseRecording>& once);

  std::size_t mostOperations_;
  std::function<void()> record_;
  Recording recording_;
  std::optional<ReverseRecording> reverse_;
  std::vector<double*> argumentRows_;
  std::vector<double*> resultRows_;
};

}  // namespace qv
