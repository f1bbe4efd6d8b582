/*
 * Checks the conversion of MPS text to QViL instances by comparing strings. A small model, kMps,
 * and its expected dump, kProblem, are the base, and with() changes one spot of the model. The
 * fixture writes the text to a temporary directory, converts it, checks the round trip through
 * writer and reader, and returns the dump or else the error message, so that a test can compare
 * either outcome directly. The last test reads sample files instead and compares their dimensions.
 */
#include <CoinFileIO.hpp>
#include <memory>

#include "Fixtures.h"
#include "instance_io/QVmps2qvil.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using testing::HasSubstr;

const std::string kMps = R"(* a comment that names SOS
NAME          SMALL
ROWS
 N  cost
 L  below
 G  above
 E  equal
 N  unused
COLUMNS
    free      cost      1.5            below     1
    free      unused    9
    M         'MARKER'                 'INTORG'
    whole     above     2              equal     3
    semiint   cost      -1
    M         'MARKER'                 'INTEND'
    SOS       below     4
    semi      equal     5
RHS
    RHS       cost      7              below     10
    RHS       above     1              equal     2
RANGES
    RNG       below     4
BOUNDS
 FR BND       free
 UP BND       whole     1
 SC BND       semiint   8
 UP BND       SOS       -2
 LO BND       semi      2
 SC BND       semi      6
ENDATA
)";

// The range 4 on the L row below, with right-hand side 10, gives the bounds 6 and 10, and the
// second N row is dropped. The matrix is stored by columns without the objective: semiint stands
// only in cost, so its column is empty and the start 3 appears twice.
const std::string kProblem =
    "var [free] C -INF INF\n"
    "var [whole] I 0 1\n"
    "var [semiint] J 0 8\n"
    "var [SOS] C -INF -2\n"
    "var [semi] D 2 6\n"
    "obj [cost] min 7 x0 1.5 x1 0 x2 -1 x3 0 x4 0\n"
    "con [below] 0 6 10\n"
    "con [above] 0 1 INF\n"
    "con [equal] 0 2 2\n"
    "start 0 1 3 3 4 5\n"
    "rowIdx 0 1 2 0 2\n"
    "value 1 2 3 4 5\n";

// Replaces the first occurrence in a copy, so kMps stays intact. The original text must occur in
// kMps: otherwise find returns npos and replace throws std::out_of_range.
std::string with(const std::string& original, const std::string& replacement) {
  return std::string(kMps).replace(kMps.find(original), original.size(), replacement);
}

class Mps : public testing::Test {
 protected:
  /// The converted problem, or the error.
  static std::string convertFile(const std::string& path) {
    std::string problem;
    const std::string error = test::errorOf([&] {
      QVmps2qvil converter(path);
      EXPECT_TRUE(converter.createQVInstance());
      test::expectRoundTrip(*converter.instance);
      problem = test::dump(*converter.instance);
    });
    // An exception leaves problem empty, since the dump is the last step, and the message is
    // returned in its place.
    return problem.empty() ? error : problem;
  }

  std::string convert(const std::string& text) { return convertFile(files.write("a.mps", text)); }

  test::TemporaryDirectory files;
};

TEST_F(Mps, CarriesTheWholeProblemOver) {
  EXPECT_EQ(convert(kMps), kProblem);
  // Needs the a.mps that the line above left behind: no file is called just a, so the converter
  // has to find it by adding the extension.
  EXPECT_EQ(convertFile(files.path("a")), kProblem);

  QVmps2qvil converter(files.path("a.mps"));
  EXPECT_EQ(converter.instance, nullptr);
  converter.createQVInstance();
  EXPECT_EQ(converter.instance->getInstanceName(), "SMALL");

  EXPECT_EQ(convert("NAME\nROWS\n N  cost\nCOLUMNS\n    x         cost      1\nRHS\nENDATA\n"),
            "var [x] C 0 INF\nobj [cost] min 0 x0 1\n");
}

TEST_F(Mps, ToleratesHarmlessOddities) {
  // An unknown section after ENDATA is passed over, whereas RefusesWhatItCannotCarryOver expects a
  // quadratic section in the same place to be refused.
  for (const std::string& text : {
           "\n" + kMps,
           kMps + "IMPORTANCES\nwhole 2\n",
           with(" LO BND       semi      2", "\tLO\tBND\tsemi\t2"),
           with(" LO BND       semi      2", " LO BND       semi\t\t" + std::string(90, ' ') + "2"),
       }) {
    EXPECT_EQ(convert(text), kProblem) << text;
  }
}

TEST_F(Mps, FollowsTheObjectiveSense) {
  // The third form puts a comment line between the keyword and its value, mixes line endings, and
  // has MAX in the first column, where section names stand.
  for (const std::string sense : {" MAX", "\n    MAXIMIZE", "\r\n* why\nMAX\r"}) {
    EXPECT_THAT(convert(with("ROWS", "OBJSENSE" + sense + "\nROWS")), HasSubstr("[cost] max 7 "));
  }
  for (const std::string sense : {"\n    MIN", " minimize"}) {
    EXPECT_EQ(convert(with("ROWS", "OBJSENSE" + sense + "\nROWS")), kProblem);
  }
}

TEST_F(Mps, ReadsCompressedFiles) {
  for (const auto compression : {CoinFileOutput::COMPRESS_GZIP, CoinFileOutput::COMPRESS_BZIP2}) {
    const std::string path = files.path("a.mps.compressed");
    const auto convertCompressed = [&](const std::string& text) {
      // The temporary pointer is destroyed at the end of this statement, which closes the file
      // before convertFile reads it. Both compressions use the same file name, so only the content
      // can tell them apart.
      std::unique_ptr<CoinFileOutput>(CoinFileOutput::create(path, compression))->puts(text);
      return convertFile(path);
    };
    EXPECT_THAT(convertCompressed(with("ROWS", "OBJSENSE MAX\nROWS")), HasSubstr("[cost] max"));
    EXPECT_THAT(convertCompressed(kMps + "NAME\nQUADOBJ\n"), HasSubstr("QUADOBJ section"));
  }
}

TEST_F(Mps, ReadsAFileWithoutExtensionByItsName) {
  EXPECT_EQ(convertFile(files.write("afiro", kMps)), kProblem);
}

TEST_F(Mps, RefusesWhatItCannotCarryOver) {
  const std::pair<std::string, std::string> cases[] = {
      {with("ENDATA", "SOS\n S1 set\nENDATA"), "its SOS section is not supported"},
      {with("'INTORG'", "'SOSORG'"), "its SOS section is not supported"},
      {with("ENDATA", "QMATRIX\nENDATA"), "its QMATRIX section is not supported"},
      {with("ENDATA", "CSECTION cone 0 QUAD\nENDATA"), "its CSECTION section is not supported"},
      {kMps + "NAME\nQSECTION cost\nENDATA\n", "its QSECTION section is not supported"},
      {with("ROWS", "OBJSENSE\nROWS"), "OBJSENSE is followed by ROWS, not by MAX, MAXIMIZE,"},
      {with("ROWS", "OBJSENSE MAXX\nROWS"), "OBJSENSE is followed by MAXX, not"},
      {with("ROWS", "OBJSENSE\n    MINIMAX\nROWS"), "OBJSENSE is followed by MINIMAX, not"},
      {with("SMALL", std::string(200, 'x')), "a name or number is too long"},
      {"1 2 3\n", "it does not begin with a NAME line"},
      {with("unused    9", "absent    9"), "No match for row absent at line 11"},
      {with("ENDATA\n", ""), "Bad image"},
      {"", "EOF"},
  };
  const std::string opening = "Could not read the MPS file " + files.path("a.mps") + ": ";
  // Has to run before the loop, whose first call to convert creates a.mps.
  EXPECT_EQ(convertFile(files.path("a.mps")), opening + "it cannot be opened");
  for (const auto& [text, reason] : cases) {
    EXPECT_THAT(convert(text), AllOf(testing::StartsWith(opening), HasSubstr(reason)));
  }
}

TEST_F(Mps, ConvertsTheSampleFilesOfCoinUtils) {
  const auto sizes = [](const std::string& name) {
    std::string sizes;
    const std::string error = test::errorOf([&] {
      QVmps2qvil converter(std::string(QV_COIN_SAMPLE_DATA) + "/" + name);
      converter.createQVInstance();
      QVInstance& instance = *converter.instance;
      test::expectRoundTrip(instance);
      sizes = makeStringFromInt("", instance.getVariableNumber()) +
              makeStringFromInt(" variables, ", instance.getNumberOfIntegerVariables()) +
              makeStringFromInt(" integer, ", instance.getNumberOfBinaryVariables()) +
              makeStringFromInt(" binary; ", instance.getConstraintNumber()) +
              makeStringFromInt(" rows, ", instance.getLinearConstraintCoefficientNumber()) +
              " coefficients";
    });
    return sizes.empty() ? error : sizes;
  };
  EXPECT_EQ(sizes("afiro"), "32 variables, 0 integer, 0 binary; 27 rows, 83 coefficients");
  EXPECT_EQ(sizes("p0033"), "33 variables, 33 integer, 0 binary; 16 rows, 98 coefficients");
  EXPECT_THAT(sizes("share2qp"), HasSubstr("share2qp: its QUADOBJ section is not supported"));
  EXPECT_THAT(sizes("conic"), HasSubstr("conic: its SOS section is not supported"));
}

}  // namespace
}  // namespace qv
