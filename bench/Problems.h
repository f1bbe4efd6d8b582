#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "option/QVOption.h"
#include "result/QVResult.h"

namespace qv::bench {

/// Runs a benchmark with n = 1,000, 10,000 and 100,000 variables, and reports milliseconds.
void atEverySize(benchmark::internal::Benchmark* benchmark);

/// A QViL document of an LP with n variables and n / 4 constraints, five coefficients in each
/// column, with names and irregular values, so that nothing folds into `mult` runs.
std::string linearProgramText(int n);

/// A QViL document of a chained nonlinear problem with n variables, the kind one gives Ipopt:
///
///   minimize    sum over i < n - 1 of 100 (x[i]^2 - x[i+1])^2 + (x[i] - 1)^2
///   subject to  x[i]^2 x[i+1] + sin(x[i] - x[i+1]) <= 3     for each i < n - 1
///               -3 <= x <= 3
std::string chainedProblemText(int n);

/// A QViL document of one constraint nested n deep, as a recurrence of defined variables in an nl
/// file gives it: x[n-1] + sin(x[n-2] + sin(... + sin(x[0]))) <= 1, with -3 <= x <= 3. Its gradient
/// is dense, and so is its Hessian.
std::string nestedProblemText(int n);

/// What a linear solver reports for an instance of n variables and n / 4 constraints: values,
/// duals, reduced costs and the basis.
QVResult linearResult(int n);

/// Options that start a solver of that instance where it stopped: named initial values of the
/// variables and the duals, the basis, and a few solver options.
QVOption warmStart(int n);

}  // namespace qv::bench
