/*
 * Checks the conversion of AMPL nl files by building them from parts. NlFile holds the counts of
 * the header and the segments as strings, and a test changes only those that matter to it. The
 * fixture writes the result as a.nl, converts it while capturing standard output, checks the round
 * trip, and returns the dump or the error. The counts must agree with the segments, as the library
 * reads the segments by them. Later tests cover damaged input and what a failed read leaves behind
 * for the next one.
 */
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>

#include "Fixtures.h"
#include "instance_io/QVnl2qvil.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

/// An nl file. In the segments a semicolon stands for a line break.
struct NlFile {
  std::string sizes = "2 0 1 0 0";  // variables, constraints, objectives, ranges, equations
  // Nonlinear constraints, then nonlinear objectives. An optional third number counts
  // complementarity constraints.
  std::string nonlinearRows = "0 1";
  // Variables that are nonlinear in constraints, in objectives, and in both.
  std::string nonlinearVariables = "0 2 0";
  // Linear binary and linear integer variables, then the integer ones that are nonlinear in both,
  // in constraints only, and in objectives only.
  std::string discreteVariables = "0 0 0 0 0";
  std::string networkAndFunctions = "0 0";  // linear network variables, imported functions
  std::string nonzeros = "0 0";
  // The sum of these five counts is the number of defined variables, which are numbered after the
  // ordinary ones.
  std::string definedVariables = "0 0 0 0 0";
  std::string segments = {};

  std::string header(const std::string& format = "g") const {
    return format + "3 1 1 0\n " + sizes + "\n " + nonlinearRows + "\n 0 0\n " +
           nonlinearVariables + "\n " + networkAndFunctions + " 1 1\n " + discreteVariables +
           "\n " + nonzeros + "\n 0 0\n " + definedVariables + "\n";
  }

  std::string text() const {
    std::string lines = segments;
    std::replace(lines.begin(), lines.end(), ';', '\n');
    return header() + lines;
  }
};

/// Minimizes an expression in two free variables.
NlFile minimizing(const std::string& expression) {
  // The 0 after O0 means minimize, and each 3 in the b segment declares a free variable. There are
  // no constraints, so the r, k and J segments can be left out.
  return {.segments = "O0 0;" + expression + ";b;3;3;"};
}

// In r and b, a leading 0 gives both bounds, 1 an upper, 2 a lower and 3 no bound. The k segment
// holds running totals of entries by column: 2 and 4 here, and the fifth entry belongs to the last
// column. The tiny coefficients 1e-300 and 1e-13 must survive the conversion while exact zeros are
// dropped.
const NlFile kLinear = {
    .sizes = "3 2 1 0 0",
    .nonlinearRows = "0 0",
    .nonlinearVariables = "0 0 0",
    .discreteVariables = "1 1 0 0 0",
    .nonzeros = "5 3",
    // The zeros stand for variables that would enter the rows only nonlinearly.
    .segments =
        "C0;n0;C1;n5;O0 1;n2.5;r;1 9;0 -1 1;b;3;0 0 1;2 4;k2;2;4;"
        "J0 3;0 1e-300;1 0;2 3;J1 2;0 2;1 -1;G0 3;0 1e-13;1 0;2 4;",
};

class Nl2qvil : public testing::Test {
 protected:
  /// The converted problem, or the error.
  std::string convert(const std::string& text) {
    files.write("a.nl", text);
    // Declared outside the lambdas because the instance is still needed after them, and
    // constructed inside so that errors of the constructor are caught too.
    std::optional<QVnl2qvil> converter;
    std::string error;
    output = test::outputOf([&] {
      error = test::errorOf([&] { converter.emplace(files.path("a")).createQVInstance(); });
    });
    if (error != "(no error)") return error;
    test::expectRoundTrip(*converter->instance);
    return test::dump(*converter->instance);
  }

  test::TemporaryDirectory files;
  std::string output;
};

TEST_F(Nl2qvil, ConvertsALinearProblemInSilence) {
  // The explicit zero in J0 disappears, so the column starts are 0 2 3 4 instead of the 0 2 4 5
  // that the file describes.
  EXPECT_EQ(convert(kLinear.text()),
            "var [_svar[1]] C -INF INF\n"
            "var [_svar[2]] B 0 1\n"
            "var [_svar[3]] I 4 INF\n"
            "obj [] max 2.5 x0 1.e-13 x2 4\n"
            "con [_scon[1]] 0 -INF 9\n"
            "con [_scon[2]] 5 -1 1\n"
            "start 0 2 3 4\n"
            "rowIdx 0 1 1 0\n"
            "value 1.e-300 2 -1 3\n");
  EXPECT_EQ(output, "");

  files.write("a.col", "x\ny\nz\n");
  EXPECT_THAT(convert(kLinear.text()), HasSubstr("var [y] B"));
}

TEST_F(Nl2qvil, ConvertsEveryOperator) {
  // Expressions are in prefix order, and o54 and o12 are followed by their number of operands. A
  // power with the constant exponent 2 becomes square, while the exponent 3 stays a power.
  EXPECT_THAT(convert(minimizing("o54;6;o0;v0;n1;o1;o2;v0;v1;o3;v1;v0;o12;3;v0;o15;v1;o16;v0;"
                                 "o39;o41;o43;o44;o46;v0;o5;o5;v0;n2;o5;v1;n3;o5;n4;v1")
                          .text()),
              EndsWith("nl -1 sum ( plus ( 1x0 1 ) minus ( times ( 1x0 1x1 ) divide ( 1x1 1x0 ) ) "
                       "max ( 1x0 abs ( 1x1 ) negate ( 1x0 ) ) "
                       "sqrt ( sin ( ln ( exp ( cos ( 1x0 ) ) ) ) ) "
                       "power ( square ( 1x0 ) power ( 1x1 3 ) ) power ( 4 1x1 ) )\n"));
  // Must come before the next convert, which overwrites output.
  EXPECT_EQ(output,
            "WALK THE TREE FOR NONLINEAR CONSTRAINT TERMS:  0\n"
            "WALK THE TREE FOR NONLINEAR OBJECTIVE TERMS  1\n");
  EXPECT_EQ(convert(minimizing("o0;v0;o4;v0;v1").text()),
            "\n\nERROR:  An unsupported operator found, AMPL operator number =  4\n");
}

TEST_F(Nl2qvil, ReadsTheBinaryFormat) {
  const auto bytes = [](auto number) {
    // Copies the number as it lies in memory, so the argument's type sets the width: 0 gives an
    // int and 1.5 a double.
    return std::string(reinterpret_cast<const char*>(&number), sizeof(number));
  };
  EXPECT_THAT(convert(NlFile().header("b") + "O" + bytes(0) + bytes(0) + "o" + bytes(2) + "n" +
                      bytes(1.5) + "v" + bytes(1) + "b33"),
              EndsWith("obj [] min 0\nnl -1 times ( 1.5 1x1 )\n"));
}

TEST_F(Nl2qvil, CountsEachRowOnceWhereverItStands) {
  // The header announces one nonlinear constraint, which by position is the first, but that one is
  // the constant 3 and the second holds the sine. The converter must judge each row by its
  // expression. Objectives are numbered down from -1, so -2 is the second one.
  EXPECT_THAT(convert(NlFile{.sizes = "2 2 2 0 0",
                             .nonlinearRows = "1 1",
                             .segments = "C0;n3;C1;o41;v0;O0 0;n7;O1 1;o46;v1;r;3;3;b;3;3;k1;0;"}
                          .text()),
              EndsWith("obj [] min 7\nobj [] max 0\n"
                       "con [_scon[1]] 3 -INF INF\ncon [_scon[2]] 0 -INF INF\n"
                       "nl 1 sin ( 1x0 )\nnl -2 cos ( 1x1 )\n"));
}

TEST_F(Nl2qvil, FindsTheIntegerVariablesOfEachGroup) {
  // Nonlinear in both, in constraints, in objectives; then linear ones. There is no objective.
  std::istringstream problem(convert(
      NlFile{.sizes = "9 1 0 0 0",
             .nonlinearRows = "1 0",
             .nonlinearVariables = "4 6 2",
             .discreteVariables = "1 1 1 1 1",
             .segments = "C0;v0;r;3;b;" + test::repeated("3;", 9) + "k8;" + test::repeated("0;", 8)}
          .text()));
  std::string types;
  for (std::string line; std::getline(problem, line) && line.starts_with("var");) {
    // The name ends in two brackets, as in [_svar[1]], and the type letter follows them after a
    // blank.
    types += line[line.find("]] ") + 3];
  }
  // Integer variables come last within their group. The counts 4, 6 and 2 make three nonlinear
  // groups of two variables, CI each, followed by the linear ones: continuous, binary, integer.
  EXPECT_EQ(types, "CICICICBI");
}

TEST_F(Nl2qvil, ExpandsDefinedVariables) {
  NlFile file = minimizing("o2;v2;v4");
  file.definedVariables = "0 0 2 0 1";
  // With two ordinary variables, the defined ones start at v2. The first number after the name
  // counts the linear terms: V4 has 5 times v1 and 6 times v3. The term in an ordinary variable
  // becomes 5x1, while v3 has to be expanded into a product.
  file.segments = "V2 1 0;0 2;o41;v1;V3 0 0;v2;V4 2 1;1 5;3 6;n1;" + file.segments;
  EXPECT_THAT(convert(file.text()),
              EndsWith("nl -1 times ( sum ( 2x0 sin ( 1x1 ) ) "
                       "sum ( 5x1 times ( 6 sum ( 2x0 sin ( 1x1 ) ) ) 1 ) )\n"));
}

TEST_F(Nl2qvil, RefusesDefinedVariablesWithoutEnd) {
  NlFile circular = minimizing("v2");
  circular.definedVariables = "0 0 1 0 0";
  EXPECT_THAT(convert(circular.text()), EndsWith("a defined variable has no definition"));
  circular.segments = "V2 0 0;o41;v2;" + circular.segments;
  EXPECT_THAT(convert(circular.text()), EndsWith("a defined variable depends on itself"));

  // Each definition multiplies the previous one by itself, so v2 has 2 leaves, v3 has 4, and v99
  // would have 2 to the power 98. The expansion has to end in an error message.
  NlFile doubling = {.definedVariables = "0 0 98 0 0"};
  for (int k = 2; k < 100; ++k) {
    doubling.segments += makeStringFromInt("V", k) + " 0 0;o2;" +
                         test::repeated(makeStringFromInt("v", k - 1) + ";", 2);
  }
  doubling.segments += minimizing("v99").segments;
  EXPECT_EQ(convert(doubling.text()), "There is not enough memory to convert the nl file");
}

TEST_F(Nl2qvil, CopesWithDeepExpressions) {
  // One level of recursion for each operator could exhaust the stack at this depth, in the
  // conversion as well as in the round trip and the dump.
  constexpr int kDepth = 100000;
  const std::string problem = convert(minimizing(test::repeated("o16;", kDepth) + "v1").text());
  // A plain boolean check, since a matcher would print a problem of more than a million characters
  // on failure.
  EXPECT_TRUE(problem.ends_with("nl -1 " + test::repeated("negate ( ", kDepth) + "1x1" +
                                test::repeated(" )", kDepth) + "\n"));
}

TEST_F(Nl2qvil, RefusesWhatItWouldLose) {
  const std::string opening = "Could not read the nl file " + files.path("a.nl") + ": ";
  NlFile file = kLinear;
  file.nonlinearRows = "0 0 1 0";
  EXPECT_EQ(convert(file.text()), opening + "complementarity constraints are not supported");
  file = kLinear;
  file.sizes += " 1";
  EXPECT_EQ(convert(file.text()), opening + "logical constraints are not supported");

  const std::string text = kLinear.text();
  // The text is cut just before the named segment, so that segment and everything after it are
  // absent.
  for (const char* segment : {"C1", "k2", "J0", "J1", "G0"}) {
    EXPECT_EQ(convert(text.substr(0, text.find(segment))),
              opening + "it is cut off or inconsistent")
        << segment;
  }
  EXPECT_THAT(convert(NlFile{.segments = "O0 0;v0;"}.text()), EndsWith("cut off or inconsistent"));
}

TEST_F(Nl2qvil, TriesTheNameWithNlAppendedThenAsItIs) {
  files.write("plain", kLinear.text());
  files.write("plain.col", "x\ny\nz\n");
  files.write("given.txt", kLinear.text());
  // Unreadable on purpose: the conversion succeeds only if both.nl is preferred.
  files.write("both", "not an nl file\n");
  files.write("both.nl", kLinear.text());
  for (const auto& [name, variable] : {std::pair{"plain", "var [x]"},
                                       {"given.txt", "var [_svar[1]]"},
                                       {"both", "var [_svar[1]]"}}) {
    QVnl2qvil converter(files.path(name));
    converter.createQVInstance();
    EXPECT_THAT(test::dump(*converter.instance), testing::StartsWith(variable)) << name;
  }
}

// Counts the entries of a Linux directory. The descriptor that the iteration itself opens is
// included each time, so only differences between two calls have meaning.
int openDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST_F(Nl2qvil, ReportsWhatTheLibraryCannotReadAndReadsOnAfterwards) {
  NlFile importing = minimizing("f0 1;v0");
  importing.networkAndFunctions = "0 1";
  importing.segments = "F0 0 -1 missing;" + importing.segments;
  const std::string header = kLinear.header();
  const std::string name = files.path("a.nl");
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"not an nl file\n", "jacdim: got M = 0, N = 0, NO = 0"},
      {header.substr(0, header.find('\n', header.find('\n') + 1)),
       "Premature end of file, line 2 of " + name},
      {"\x7f"
       "ELF\x02\x01\x01",
       "Premature end of file, line 1 of " + name},
      {minimizing("x0").text(), "bad line 12 of " + name + ": x"},
      {importing.text(), "function missing not available"},
  };
  const int descriptors = openDescriptors();
  // The library keeps state between reads: each failure must leave it as the first found it.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [text, reason] : failures) {
      testing::internal::CaptureStderr();
      const std::string error = convert(text);
      // The reason is given once, in the error, and not on standard error too.
      EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::Not(HasSubstr(reason)));
      EXPECT_THAT(error, testing::StartsWith("Could not read the nl file " + name + ": "))
          << reason;
      EXPECT_THAT(error, HasSubstr(reason));
    }
    EXPECT_THAT(convert(kLinear.text()), testing::StartsWith("var [_svar[1]]"));
  }
  // Fifteen failed and three successful reads must not have left a file open.
  EXPECT_EQ(openDescriptors(), descriptors);

  EXPECT_EQ(test::errorOf([] { QVnl2qvil("/no/such/file"); }),
            "Could not read the nl file /no/such/file: it cannot be opened: "
            "No such file or directory");
}

}  // namespace
}  // namespace qv
