/*
 * Checks the messages with which QViLReader refuses faulty documents. Most tests are tables of
 * small changes to kFullDocument, each paired with its message; expectRefusals applies one change
 * at a time to a fresh copy and compares the start of the report. Faults that such a change cannot
 * express use documents built by documentOf or written out in full. The remaining tests cover line
 * numbers, truncation, interruption, and counts far too large for memory. The tables depend on the
 * exact text of kFullDocument, down to its quotes and blanks.
 */
#include <csignal>

#include "Fixtures.h"
#include "common/Interruption.h"
#include "instance_io/QViLReader.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::documentOf;
using test::kFullDocument;
using testing::HasSubstr;

// Starts the reports of the hand-written routines and of the grammar. Reports of the lexer, of an
// interruption and of exhausted memory do not have it, so those are compared without
// expectRefusals.
const std::string kPrefix = "PARSER ERROR:  Input is either not valid or well formed: ";

// Takes a new reader for each document, so no state of a refused one can reach the next.
std::string errorIn(const std::string& text) {
  return test::errorOf([&] { QViLReader().readQViL(text); });
}

/// One change to kFullDocument, and the message that it brings about.
struct Fault {
  // Must occur in kFullDocument, and only its first occurrence is replaced. Some entries therefore
  // carry a piece of the preceding attribute name, as in Coef="2" or Terms="2", to reach the right
  // place.
  std::string original;
  std::string replacement;
  // The whole first line of the report without kPrefix. What follows it, such as the line number,
  // is not compared.
  std::string message;
};

// Changes a copy, so the faults do not add up. If the original text is not found, replace throws
// std::out_of_range outside errorOf, and the test fails instead of passing on an unchanged
// document.
std::string errorAfter(const std::string& original, const std::string& replacement) {
  std::string text = kFullDocument;
  return errorIn(text.replace(text.find(original), original.size(), replacement));
}

void expectRefusals(std::initializer_list<Fault> faults) {
  for (const Fault& fault : faults) {
    // The line break after the message makes the match exact: a longer message that merely begins
    // the same way does not pass.
    EXPECT_THAT(errorAfter(fault.original, fault.replacement),
                testing::StartsWith(kPrefix + fault.message + "\n"))
        << fault.original << " -> " << fault.replacement;
  }
}

// The linear part is read by hand-written routines, which quote the next characters of the input.
// The grammar, which reads the rest, names the tokens and the offending text, and its lexer
// reports only the character or text that it cannot use.
TEST(QViLErrors, EachStageHasItsFormOfReport) {
  // The quoted 20 characters include the line break: "some text" and the break make ten, and
  // "without th" makes the other ten.
  EXPECT_EQ(errorIn("some text\nwithout the root"),
            kPrefix +
                "<qvil> element missing\nHere are 20 characters currently being pointed to in the "
                "input string: some text\nwithout th\nSee line number: 1\n");
  // A second expression within one nl element. The offending text begins with the line break
  // because the token takes in the white space before it.
  EXPECT_EQ(errorAfter("<nl idx=\"0\"><number", "<nl idx=\"0\"><E/>\n<number"),
            kPrefix +
                "syntax error, unexpected NUMBERSTART, expecting NLEND\n\nSee line number: 38\n"
                "The offending text is: \n<number\n");
  EXPECT_EQ(errorAfter("<E/>", "<times/>"),
            "encountered a spurious character in the lexer\nThe first character is: <\n"
            "See line number: 30\n");
  // A sign, a point and an exponent without a single digit do not make a number, and the lexer
  // gives the whole text back.
  EXPECT_THAT(errorAfter("\".25\"", "\"-.e1\""), HasSubstr("The first character is: -.e1\n"));
}

TEST(QViLErrors, NameTheLineOfTheFault) {
  // Line breaks in every place that the hand-written routines pass.
  EXPECT_THAT(errorIn("\n<qvil\n>\n<instanceHeader><name>\n</name></instanceHeader><instanceData>"
                      "<variables numberOfVariables\n=\n'\n1\n'><var name='a\nb' lb='\n1\n' ?"),
              testing::EndsWith("string: ?\nSee line number: 12\n"));
  EXPECT_THAT(errorAfter("<start><el>0</el>", "<start><el>1</el>\n\n"),
              testing::EndsWith("See line number: 19\n"));
}

TEST(QViLErrors, InTheHeaderAndTheLists) {
  // The document declares four variables as ' +4 ', with a sign and blanks, which is valid. The
  // counts 3 and 5 lie on either side of the true one. 4294967300 is 2 to the power 32 plus 4, so
  // cutting it to 32 bits would give the correct count and hide the fault; the range must be
  // checked first. Valid variable indices are 0 to 3, hence the trials with 4 and -1.
  expectRefusals({
      {"<source/>", "<source/ >", "improperly formed <source> element"},
      {"</licence>", "", "improperly formed </licence> element"},
      {"<name>", "<source/><name>", "improperly formed </instanceHeader> element"},
      {"<instanceData>", "x", "improperly formed <instanceData element"},
      {"<instanceData>", "<instanceDatum>", "improperly formed <instanceData> element"},
      {"<instanceData>", "<!-- --><instanceData>",
       "the linear part, from <instanceHeader> to the end of <linearConstraintCoefficients>, takes "
       "no comments or processing instructions between its elements"},
      {"numberOfVariables =", "n=", "incorrect numberOfVariables attribute in <variables tag>"},
      {"numberOfVariables =", "numberOfVariables", "found an attribute not defined"},
      {"' +4 '", "4", "missing quote on attribute"},
      {"+4", "-1", "there must be a nonnegative number of variables"},
      {"+4", "4.", "error in parsing an XSD:int"},
      {"+4", "+", "error in parsing an XSD:int"},
      {"+4", "4294967300", "error in parsing an XSD:int: the integer does not fit in 32 bits"},
      {"+4", "3", "attribute numberOfVariables is less than actual number found"},
      {"+4", "5", "attribute numberOfVariables is greater than actual number found"},
      {"+4", "0", "cannot find </variables> tag"},
      {"1e999", "1x", "error in parsing an XSD:double"},
      {"lb=", "lo=", "error in variables lower bound attribute"},
      {"lb=", "ub=", "too many variable ub attributes"},
      {"lb=", "x=", "invalid attribute character"},
      {"Binary", "b", "variable type not recognized"},
      {"mult=\"2\"", "mult=\"0\"", "the mult attribute must be 1 or more"},
      {"</var>", "", "</var> element missing"},
      {"</var>", "</var", "</var> element missing >"},
      {"objectives numberOfObjectives=\"3\"", "objectives",
       "attribute numberOfObjectives is less than actual number found"},
      {"\"max\"", "\"MAX\"", "maxOrMin attribute in objective must be a max or min"},
      {"maxOrMin", "minOrMax", "error in objective mult attribute"},
      {"Coef=\"2\"", "Coef=\"3\"", "improper <coef> element"},
      {"Coef=\"2\"", "Coef=\"1\"", "</obj> element missing"},
      {"Coef=\"2\"", "Coef=\"-1\"",
       "cannot have a negative number of objective function coefficients"},
      {"<obj/>", "<obj numberOfObjCoef='1'/>",
       "numberOfObjCoef is positive, but the <obj> element is empty"},
      {"<coef idx=\"3\"", "<coef idx=\"4\"", "variable index out of range in <coef> element"},
      {"<coef idx=\"3\"", "<coef idx=\"-1\"", "variable index out of range in <coef> element"},
      {"<con mult=\"2\"/>", "<con mult=\"2\"/ >", "incorrect end of <con> element"},
  });
  EXPECT_THAT(errorIn("<qvil></qvil>"), HasSubstr("<instanceData> element missing"));
  // The quote is never closed, so the search for its partner runs through the rest of the document
  // and has to stop at the end of the text.
  EXPECT_THAT(errorIn(documentOf("<objectives><obj name='")), HasSubstr("missing closing quote"));
}

TEST(QViLErrors, InTheMatrix) {
  // The text must match kFullDocument exactly, as it serves as the original of several changes.
  // Its 32 Base64 characters hold 24 bytes, which at sizeOf 4 are six row indices, as many as
  // numberOfValues declares.
  const std::string rows = R"(<base64BinaryData sizeOf="4">AgAAAAEAAAAAAAAAAQAAAAAAAAACAAAA)"
                           "</base64BinaryData>";
  const std::string disorder = "the start elements must begin at 0 and must not decrease";
  const std::string badRow = "row index out of range in <rowIdx> element";
  // With three constraints the valid row indices are 0 to 2. Six indices counted up from 0 reach
  // 3, and six counted down from 2 reach -1, so both ends of the range are tried. Repeating an
  // index 5 or 7 times misses the declared 6 from either side. An increment of 2147483647 added to
  // 3 exceeds the largest 32-bit integer and must be reported as such, not wrap around to a
  // negative start.
  expectRefusals({
      {"Values=\"6\"", "Values=\"0\"", "the number of nonlinear nonzeros must be positive"},
      {"Values=\"6\"", "Values=\"6\"/", "numberOfValues positive, but there are no values"},
      {"Values=\"6\"", "Values=\"7\"",
       "the value of the last start element is not equal to numberOfValues"},
      {"<el>0</el>", "<el>1</el>", disorder},
      {"incr=\"1\">3", "incr=\"-1\">3", disorder},
      {"incr=\"1\">3", "incr=\"4\">3", disorder},
      {"incr=\"1\">3", "incr=\"2147483647\">3",
       "mult and incr lead to an integer that does not fit in 32 bits"},
      {"<el>0</el>", "<el/>", "improperly formed <el> tag"},
      {"<el>0</el>", "<el mult='-1'>0</el>", "the mult attribute must be 1 or more"},
      {"<el>0</el>", "<el inc='1'>0</el>", "error in starts incr attribute"},
      {"<el>0</el>", "<el mult='2147483647'>0</el>",
       "number of start elements exceeds the maximum number of rows or columns plus  1"},
      {"<rowIdx>", "<colIdx>",
       "we are storing in row major format, but number of start elements not equal number of "
       "rows + 1"},
      {"<rowIdx>", "<value>", "must have either RowIdx or ColIdx"},
      {rows, "", "<rowIdx> must have children or base64 data"},
      {rows, "<el mult='5'>0</el>",
       "numberOfLinearCoefficients attribute greater than number of row indices found"},
      {rows, "<el mult='7'>0</el>", "number of rowIdx elements exceeds the number declared"},
      {rows, "<el mult='6' incr='1'>0</el>", badRow},
      {rows, "<el mult='6' incr='-1'>2</el>", badRow},
      {"AgAAAAEA", "AwAAAAEA", badRow},
      {"AgAAAAEA", "AAAAAAAAAgAAAAEA",
       "numberOfLinearCoefficients attribute less than number of row indices found"},
      {"AgAAAAEA", "AgAA\nAAEA", "the content of <base64BinaryData> is not unbroken Base64 text"},
      {"sizeOf=\"4\"", "sizeOf=\"0\"",
       "base 64 encoded with a size of int different than on this machine"},
      {"<value>", "<value>" + rows,
       "base 64 encoded with a size of double different than on this machine"},
      {"<el>9</el>", "", "numberOfLinearCoefficients greater than number of values found"},
  });

  const std::string rowIdx = "<rowIdx><el>0</el></rowIdx>";
  const std::string colIdx = "<colIdx><el>0</el></colIdx>";
  // Whichever list comes first is accepted, and the second one is refused. Both orders are tried
  // because the reader meets the conflict in a different element each time.
  for (const std::string& both : {rowIdx + colIdx, colIdx + rowIdx}) {
    EXPECT_THAT(errorIn(documentOf("<variables numberOfVariables='1'><var/></variables>"
                                   "<constraints numberOfConstraints='1'><con/></constraints>"
                                   "<linearConstraintCoefficients numberOfValues='1'>"
                                   "<start><el>0</el><el>1</el></start>" +
                                   both)),
                HasSubstr("cannot store by both row and column"));
  }
}

TEST(QViLErrors, InTermsAndExpressions) {
  // 4294967298 is 2 to the power 32 plus 2 and would become the correct count 2 if it were cut to
  // 32 bits. Rows from 0 up are constraints and negative ones are objectives, -1 being the first;
  // with three of each, the indices 3 and -4 are the first beyond the ends. A repeated attribute
  // is refused even when both values agree, and so is an element after the closing root tag.
  expectRefusals({
      {"Terms=\"2\"", "Terms=\"1\"", "too many QuadraticTerms"},
      {"Terms=\"2\"", "Terms=\"-1\"", "too many QuadraticTerms"},
      {"Terms=\"2\"", "Terms=\"3\"", "actual number of qterms less than numberOfQuadraticTerms"},
      {"Terms=\"2\"", "Terms=\"4294967298\"", "the integer does not fit in 32 bits"},
      {"Terms=\"2\"", "Terms=\"2'", "start and end quotes are not the same"},
      {"idxTwo='3'", "", "the qTerm attribute idxTwo is required"},
      {"idxTwo='3'", "idx='0'", "too many qTerm idx attributes"},
      {"idxTwo='3'", "idxTwo='4'", "variable index exceeds number of variables"},
      {"idxOne=\"0\"", "idxOne='-1'", "variable index cannot be negative"},
      {"\"-3\"", "'-4'", "row index exceeds number of objectives"},
      {"<nl idx=\"0\"", "<nl idx='3'", "row index exceeds number of constraints"},
      {"ions=\"3\"", "ions='2'", "actual number of nl terms greater than number attribute"},
      {"ions=\"3\"", "ions='4'", "actual number of nl terms less than number attribute"},
      {"ions=\"3\"", "ions='-1'", "number of nonlinear expressions cannot be negative"},
      {"<E/>", "<sum></sum>", "syntax error, unexpected SUMEND"},
      {"<E/>", "<number id='' id=''/>", "too many number id attributes"},
      {"<E/>", "<variable><variable idx='0'/></variable>",
       "the variable attribute idx is required"},
      {"<E/>", "<variable idx='-1'/>", "variable index cannot be negative"},
      {"<E/>", "<variable coef='1' coef='1'/>", "too many variable coef attributes"},
      {"</qvil>", "", "unexpected end of file, expecting </qvil>"},
      {"</qvil>", "</qvil><E/>", "syntax error, unexpected ESTART, expecting $end"},
  });
}

TEST(QViLErrors, InTheTimeDomain) {
  // Each variable, constraint and objective has to belong to exactly one stage, so the changes
  // leave one out, assign one twice, or name one that does not exist. A stage lists its members or
  // gives startIdx for a consecutive run, but not both. Objectives run downwards: a run that
  // starts at -3, the third and last objective, leaves the range, and 0 is not an objective at
  // all.
  expectRefusals({
      {"Stages=\"2\"", "Stages='0'", "number of stages must be positive"},
      {"Stages=\"2\"", "Stages='1'", "too many stages"},
      {"Stages=\"2\"", "Stages='3'", "actual number of stages less than numberOfStages"},
      {"<var idx=\"3\"/>", "", "too few variables supplied"},
      {"<var idx=\"3\"/>", "<var idx='3'/><var idx='1'/>", "too many variables in this stage"},
      {"<var idx=\"3\"/>", "<var idx='4'/>", "variable index out of range"},
      {"<var idx=\"3\"/>", "<var idx='1'/>", "variable belongs to two stages"},
      {"startIdx=\"1\"", "startIdx='3'", "variable index out of range"},
      {"startIdx=\"1\"", "startIdx='1' startIdx='1'", "duplicate attribute"},
      {"startIdx=\"0\"", "", "conlist missing"},
      {"startIdx=\"0\"", "numberOfConstraints='1'", "duplicate attribute numberOfConstraints"},
      {"Constraints=\"3\"/>", "Constraints='2'/>", "some constraints not assigned to any stage"},
      {"startIdx=\"-2\"", "startIdx='-3'", "objective index out of range"},
      {"startIdx=\"-2\"", "startIdx='0'", "objective index out of range"},
      {"startIdx=\"-2\">", "startIdx='-2'><obj idx='-1'/>", "no objlist expected"},
      {"startIdx=\"1\"/>", "startIdx='1'/><objectives/>",
       "some objectives not assigned to any stage"},
      {"<stages", "<interval start='0'", "syntax error, unexpected INTEGER, expecting DOUBLE"},
  });
}

TEST(QViLErrors, ADocumentCutOffAnywhereIsRefused) {
  // Tries each proper prefix, from the empty text to the document without its last character, so
  // the end of input falls within tags, attributes, numbers and Base64 text as well as between
  // elements.
  for (std::size_t length = 0; length < kFullDocument.size(); ++length) {
    // The stages word their reports differently but share this phrase, so the check holds wherever
    // the cut falls. ASSERT stops at the first length that fails instead of reporting one failure
    // for every length.
    ASSERT_THAT(errorIn(kFullDocument.substr(0, length)), HasSubstr("See line number: ")) << length;
  }
}

TEST(QViLErrors, CtrlCGivesUpTheReading) {
  // Must exist before the signal is raised, because the default action of SIGINT ends the process
  // and the test program with it.
  const Interruptible interruptible;
  std::raise(SIGINT);
  EXPECT_EQ(test::errorOf([] { QViLReader().readQViL(kFullDocument); }),
            "interrupted (Ctrl-C) while reading the instance");
  // The interruption counts for one reading only. The next one must succeed although the same
  // Interruptible is still in place.
  EXPECT_NE(QViLReader().readQViL(kFullDocument), nullptr);
}

TEST(QViLErrors, HugeCountsTakeNoMemory) {
  // The declared counts are near or at the largest 32-bit integer, while the document holds only a
  // few elements. The reader must not reserve memory by a declared count before the elements bear
  // it out; then these cases end in the same messages as a count that is wrong by one. The first
  // case repeats one short element two billion times through mult, so such a run must not be
  // stored entry by entry before the count is checked either.
  expectRefusals({
      {"+4 '>", "2147483647'><var mult='2000000000'/>",
       "attribute numberOfVariables is greater than actual number found"},
      {"Coef=\"2\"", "Coef='2147483647'", "improper <coef> element"},
      {"Terms=\"2\"", "Terms='2147483647'",
       "actual number of qterms less than numberOfQuadraticTerms"},
      {"ions=\"3\"", "ions='2147483647'", "actual number of nl terms less than number attribute"},
      {"Stages=\"2\"", "Stages='2147483647'", "actual number of stages less than numberOfStages"},
  });
  // Valid, but two hundred terabytes of names.
  EXPECT_EQ(errorIn(documentOf("<variables numberOfVariables='2000000000'><var mult='2000000000' "
                               "name='" +
                               std::string(100000, 'x') + "'/></variables>")),
            "There is not enough memory to read the QViL document");
}

}  // namespace
}  // namespace qv
