/*
 * Checks what the reader makes of a text: the values it stores, the forms and defaults it accepts,
 * and the exact wording of its error reports. Accepted texts are mostly checked by a round trip,
 * read into an option and written out again, so those expectations also depend on the writer's
 * order and formatting. Refused texts are checked through the exception text, and in places
 * through the printed output as well.
 */
#include "Documents.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One reader handles three texts in turn: a valid one, one that fails inside an unclosed comment,
// and an empty root. This shows that neither a success nor a failure leaves anything behind for
// the next reading.
TEST(Reader, StoresWhatTheSolversUse) {
  QVoLReader reader;
  const QVOption* option = reader.readQVoL(optimization(R"(
    <variables><initialVariableValues numberOfVar="2">
      <var value="1.5" idx="0"/> <var idx="2" name="z"></var>
    </initialVariableValues></variables>
    <solverOptions numberOfSolverOptions="1">
      <solverOption type="integer" value="100" solver="ipopt" name="max_iter"/>
    </solverOptions>)"));
  // Attributes come in either order and both tag forms are used. A missing name becomes an empty
  // string and a missing value becomes NaN. NaN is unequal to itself under ==, so the lists are
  // compared with isEqual.
  EXPECT_TRUE(isEqual(option->optimization->variables->initialVariableValues->var,
                      std::vector<InitVarValue>{{0, "", 1.5}, {2, "z", QVNaN()}}));
  const SolverOption& maxIter = *option->getSolverOptions("ipopt").at(0);
  EXPECT_THAT((std::vector{maxIter.name, maxIter.value, maxIter.type, maxIter.category}),
              ElementsAre("max_iter", "100", "integer", ""));

  // The failed reading has to come before the empty document: values left from it or from the
  // first text would make the last result differ from a new QVOption.
  outputOf([&] { EXPECT_NE(errorOf([&] { reader.readQVoL("<qvol><!--"); }), "(no error)"); });
  EXPECT_TRUE(reader.readQVoL("<qvol></qvol>")->IsEqual(QVOption()));
}

// Each text is read, and shown as the writer writes it.
TEST(Reader, AcceptsEveryFormAndFillsInDefaults) {
  // The second string need only occur somewhere in the written body, so a case shows just the part
  // it is about. Leading blanks of a text are dropped and trailing ones kept: " a " becomes "a ".
  // Missing data is filled in: <obj/> gets idx -1, an empty maxTime becomes INF, and
  // numberOfPaths='2' without any path gives two empty paths. Numbers are normalized, so -.5E+1 is
  // written as -5. The index 2147483647 is accepted in a document that declares no
  // numberOfVariables.
  const std::pair<std::string, std::string> cases[] = {
      {"<?xml?> <!-- - -- -->\n<qvol a='b'\n><general /></qvol\t> <?x ? y?><!---->\n",
       "<general>\n</general>\n"},
      {root("<optionHeader><name/> <source> </source><description > a </description >"
            "<licence><!-- c --></licence></optionHeader>"),
       "<optionHeader>\n<description>a </description>\n</optionHeader>"},
      {general("<jobID> 12ab <!-- c --></jobID><serviceURI/><license> </license>"),
       "<general>\n<jobID>12ab </jobID>\n</general>"},
      {general("<userName>+3</userName><license>1.5.5</license><jobID>Infinity</jobID>"),
       "<jobID>Infinity</jobID>\n<license>1.5.5</license>\n<userName>+3</userName>"},
      {general("<contact></contact><instanceLocation/>"),
       "<instanceLocation locationType=\"local\"></instanceLocation>\n"
       "<contact transportType=\"qvp\"></contact>"},
      {general("<otherOptions numberOfOtherOptions = ' 1\"><other value='' description='<!--c-->'"
               " name\n=\n'a \"b'></other></otherOptions>"),
       R"(<other name="a &quot;b" description="&lt;!--c-->"/>)"},
      {general("<jobID>123</jobID><userName>ZoÃ«?</userName><instanceName>.</instanceName>"
               "<serviceURI>http://a.example/s?x=1;y=&amp;z&#x3E;</serviceURI>"),
       "<serviceURI>http://a.example/s?x=1;y=&amp;z></serviceURI>\n<instanceName>.</instanceName>"
       "\n<jobID>123</jobID>\n<userName>ZoÃ«?</userName>"},
      {root("<system><minMemorySize> 7 </minMemorySize><minDiskSpace>1e999</minDiskSpace>"
            "<minCPUSpeed description=''>-.5E+1</minCPUSpeed></system><service><type/></service>"),
       "<minDiskSpace>INF</minDiskSpace>\n<minMemorySize>7</minMemorySize>\n"
       "<minCPUSpeed>-5</minCPUSpeed>\n</system>\n<service>\n<type>solver</type>"},
      {job("<maxTime/>"), R"(<maxTime unit="second">INF</maxTime>)"},
      {job("<maxTime>-INF</maxTime>"), R"(<maxTime unit="second">-INF</maxTime>)"},
      {job("<requiredFiles numberOfPaths='2'/>"), "\"2\">\n<path></path>\n<path></path>\n</req"},
      {job("<inputFilesToMove numberOfPathPairs='1'></inputFilesToMove>"),
       R"(<pathPair from="" to=""/>)"},
      {job("<inputFilesToMove numberOfPathPairs='1'><pathPair makeCopy='TRUE' to='' from='a'/>"
           "</inputFilesToMove>"),
       R"(<pathPair from="a" to=""/>)"},
      {root("<optimization><variables><initialVariableValues numberOfVar='1'>"
            "<var idx='2147483647' value=' +2x'/></initialVariableValues></variables>"
            "</optimization>"),
       R"(<var idx="2147483647" value="2"/>)"},
      {optimization("<objectives><initialObjectiveBounds numberOfObj='2'><obj idx='-2' "
                    "lbValue='1'/><obj/></initialObjectiveBounds></objectives>"),
       "<obj idx=\"-2\" lbValue=\"1\"/>\n<obj idx=\"-1\"/>"},
      {variables(
           "<sosVariableBranchingWeights numberOfSOS='2'><sos numberOfVar='0' sosIdx='1'/>"
           "<sos sosIdx='2' groupWeight='2.5\" numberOfVar=\"0'/></sosVariableBranchingWeights>"),
       "<sos sosIdx=\"1\" numberOfVar=\"0\" groupWeight=\"1\">\n</sos>\n"
       "<sos sosIdx=\"2\" numberOfVar=\"0\" groupWeight=\"2.5\">"},
      {variables("<initialBasisStatus/><other name='' numberOfVar='1'><var idx='0'/></other>"),
       "<initialBasisStatus>\n</initialBasisStatus>\n"
       "<other name=\"\" numberOfVar=\"1\" numberOfEnumerations=\"0\">\n<var idx=\"0\"/>"},
      {basis("<basic numberOfEl='3'><base64BinaryData sizeOf='4'>\n AQAAAAIA\nAAAJAAAA\n"
             "</base64BinaryData></basic>"),
       "<el>1</el><el>2</el><el>9</el>"},
      {basis("<isFree numberOfEl='2000000'><el incr='1' mult='2000000'>0</el></isFree>"),
       R"(<el mult="2000000" incr="1">0</el>)"},
      {solverOption("<solverOption name='n' numberOfItems='3'><item/><item> </item>"
                    "<item> a </item></solverOption>"),
       "<item></item>\n<item></item>\n<item>a </item>"},
  };
  // The assertion ends the test at the first refused text, because the plain read below it would
  // throw.
  for (const auto& [text, written] : cases) {
    ASSERT_EQ(reportOf(text), "(no error)") << text;
    EXPECT_THAT(bodyOf(read(text)), HasSubstr(written)) << text;
  }
}

TEST(Reader, ReportsTheMessageTheTokenAndTheLine) {
  const std::string text = "<qvol><!--\n--><general>\n<jobID>a</jobID>\n<jobID>b</jobID>";
  const std::string report =
      "QVoL input is either not valid or well formed: only one jobID element allowed\n"
      "Error occurred when reading: <jobID\nSee line number: 4\n";
  // The inner check compares the exception text and the outer one all that is printed on the way,
  // so the same report must appear in both, once thrown and once between the trace lines.
  EXPECT_EQ(outputOf([&] { EXPECT_EQ(errorOf([&] { read(text); }), report); }),
            "empty qvol vectors in qvolerror\nempty qvgl vectors in qvolerror\n"
            "emptied all vectors in qvolerror\nerror defined and assigned\nerror: " +
                report + "\nthrow error\n");
  EXPECT_THAT(reportOf(""),
              HasSubstr("syntax error\nError occurred when reading: \nSee line number: 1\n"));
}

TEST(Reader, ReportsACharacterThatBeginsNoToken) {
  // Just one byte is reported, so a two-byte UTF-8 letter shows up as its first byte, \xC3. The
  // NUL is appended as a char because a string literal converted to std::string would end at it;
  // the report then shows nothing in its place.
  const struct {
    std::string text, character, line;
  } cases[] = {
      {"<qvol/>", "<", "1"},
      {"<!DOCTYPE qvol>", "<", "1"},
      {general("\n\n</nothing>"), "<", "3"},
      {root("<system><minCPUNumber>\n4;</minCPUNumber>"), ";", "2"},
      {root("<system><minCPUNumber>\xC3\xA9</minCPUNumber>"), "\xC3", "1"},
      {solverOption(std::string("<solverOption name='a") + '\0' + "'/>"), "", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reportOf(c.text),
              "encountered a spurious character in the lexer\nThe first character is: " +
                  c.character + "\nSee line number: " + c.line + "\n");
  }
}

// Each password breaks off the parse at a different point: after a comment, at a child tag, in an
// unclosed comment and at a NUL. The length 6 keeps the NUL in the last string.
TEST(Reader, NeverShowsThePassword) {
  for (const std::string& password : std::vector<std::string>{
           "a<!---->97531a", "97531<x/>", "97531<!--", std::string("97531\0", 6)}) {
    std::string report;
    const std::string output =
        outputOf([&] { report = errorOf([&] { read(general(in("password", password))); }); });
    EXPECT_THAT(report, HasSubstr("withheld"));
    // The exception text and the printed output are searched together, because the reader also
    // prints its report before throwing.
    EXPECT_THAT(report + output, testing::Not(testing::ContainsRegex("97531|~")));
  }
  // Withholding ends with the password element: stray text after its end tag is shown again.
  EXPECT_THAT(reportOf(general("<password>a</password>123")), HasSubstr("123"));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// In element text both \r\n and a lone \r become \n, while &#13; keeps its carriage return. In an
// attribute a tab or a line break becomes one space, so "a\tb\r\nc&#9;d" is stored as "a b c\td",
// where just the tab written as a reference survives.
TEST(Reader, ReadsWhiteSpaceAsXmlDoesAndReportsATextAsItWasWritten) {
  QVoLReader reader;
  const QVOption* option = reader.readQVoL(
      general("<jobID>a\r\nb\rc&#13;</jobID><otherOptions numberOfOtherOptions='1'>"
              "<other name='a\tb\r\nc&#9;d' value='' description=''/></otherOptions>"));
  EXPECT_EQ(option->general->jobID, "a\nb\nc\r");
  EXPECT_EQ(option->general->otherOptions->other.at(0).name, "a b c\td");
  // The report quotes the source text with its references unresolved, although the value that is
  // checked has them resolved.
  EXPECT_THAT(reportOf(root("<service><type>a&amp;b&#10;</type></service>")),
              HasSubstr("\nError occurred when reading: a&amp;b&#10;\n"));
}

}  // namespace
}  // namespace qv::test
