/*
 * Feeds the reader texts that must be refused and checks the message of each. Tests pair a
 * builder, which supplies the surroundings, with a table of contents and messages; expectRefusals
 * joins the two and compares the report. As parsing ends at the first fault, a message also shows
 * which check comes first when a text has several faults. The last tests turn to declared counts
 * that are far larger than the document, and to the memory they may cost.
 */
#include "Documents.h"
#include "support/Allocations.h"

// What the grammar refuses. The first failure ends a parse, so most texts stop at their fault.

namespace qv::test {
namespace {

using Refusals = std::initializer_list<std::pair<std::string, std::string>>;

// Reported for a token that has no place where it stands; the other messages come from checks on
// counts, values and repeats.
const std::string kSyntax = "syntax error";

// The builder is taken as a std::function so that plain functions such as job, closures from after
// and lambdas can all be passed.
void expectRefusals(const std::function<std::string(const std::string&)>& document,
                    Refusals refusals) {
  for (const auto& [content, message] : refusals) {
    // Including the line break and the start of the next line pins the whole message: one that
    // merely begins with the expected words would fail.
    EXPECT_THAT(reportOf(document(content)),
                testing::StartsWith("QVoL input is either not valid or well formed: " + message +
                                    "\nError occurred"))
        << content;
  }
}

/// Documents with the content at the start of these elements.
auto after(const std::string& startTags) {
  // Unlike root or job, this adds no end tags, so the content decides how the text ends. The start
  // tags are captured by value because the closure outlives the argument.
  return [=](const std::string& content) { return startTags + content; };
}

TEST(Refusals, Frame) {
  // Sibling elements that are out of order or repeated get the same message as a missing end tag,
  // and so does a root written as <qvol />. Text without the root or after its end is a plain
  // syntax error.
  const std::string noEnd = "unexpected end of file, expecting </qvol>";
  expectRefusals(after(""), {
                                {"<qvol>", noEnd},
                                {"<qvol />", noEnd},
                                {root("<system/><general/>"), noEnd},
                                {root("<job/><job/>"), noEnd},
                                {"<general/>", kSyntax},
                                {root("") + "<job/>", kSyntax},
                                {root("<general></job>"), kSyntax},
                                {root("<optionHeader><source/><name/>"), kSyntax},
                                {root("<optionHeader><name>a</source>"), kSyntax},
                            });
}

// Covers elements that may occur once, attribute values from a fixed set, and lists with a
// declared length.
TEST(Refusals, GeneralSystemAndService) {
  // Repeats are found even when another element stands between them, as with the two userName
  // elements. A count that is empty or unquoted fails as syntax, whereas '-1' is read as a number
  // and then refused for its sign.
  expectRefusals(
      general,
      {
          {"<jobID>a</license>", kSyntax},
          {"<userName/><license/><userName/>", "only one <username> element allowed"},
          {"<contact/><contact/>", "only one <contact> element allowed"},
          {"<instanceLocation locationType='file'/>", "instance location type not recognized"},
          {"<contact transportType=''/>", "transport type not recognized"},
          {"<otherOptions numberOfOtherOptions='0'/><otherOptions",
           "only one <general> <other> element allowed"},
          {"<otherOptions numberOfOtherOptions=''/>", kSyntax},
          {"<otherOptions numberOfOtherOptions=0/>", kSyntax},
          {"<otherOptions numberOfOtherOptions='-1'/>",
           "number of other options cannot be negative"},
      });
  // With two entries declared, none, one and three each get their own message. The third is
  // refused at its opening "<other", before any attribute is read. In the same way an empty name
  // is refused at once, without waiting for the end of the tag, and a second name is reported as a
  // repeat although it is also empty.
  expectRefusals(
      after("<qvol><service><otherOptions numberOfOtherOptions='2'>"),
      {
          {"</otherOptions>", "expected at least one <other> element"},
          {"<other name='a'/></otherOptions>", "fewer <other> elements than specified"},
          {"<other name='a'/><other name='a'/><other", "more <other> elements than specified"},
          {"<other name=''", "otherOption name cannot be empty"},
          {"<other value='a'/>", "<other> must have name attribute"},
          {"<other name='a' name=''", "only one name attribute allowed for this element"},
          {"<other name='a' weight='1'/>", kSyntax},
      });
  // The texts that stop at a bare "<" show that a value is refused before its end tag is complete.
  // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits, so it has to be caught
  // during conversion.
  expectRefusals(
      after("<qvol>"),
      {
          {"<system><minDiskSpace/>", kSyntax},
          {"<system><minDiskSpace unit='bit'>1<", "setMinDiskSpace failed"},
          {"<system><minCPUSpeed unit='byte'>1<", "setMinCPUSpeed failed"},
          {"<system><minMemorySize>1</minMemorySize><minMemorySize",
           "only one minMemory element allowed"},
          {"<system><minCPUNumber>1.0<", kSyntax},
          {"<system><minCPUNumber>4294967297<", "integer does not fit in 32 bits"},
          {"<service><type>spy<", "setServiceType failed; current system state not recognized"},
      });
}

TEST(Refusals, Job) {
  // A count of 0 is valid by itself and makes the first entry one too many. One process out of two
  // is too few, although ReaderTest accepts numberOfPaths='2' on requiredFiles with no path at
  // all. A path must have a start and an end tag; <path/> is a syntax error.
  expectRefusals(
      job,
      {
          {"<maxTime unit='eon'/>", "max time request could not be honored"},
          {"<maxTime unit='day' unit='day'/>", "only one unit attribute allowed for this element"},
          {"<dependencies numberOfJobIDs='-1'/>", "Number of job IDs cannot be negative"},
          {"<dependencies numberOfJobIDs='0'><jobID>a</jobID>",
           "too many job IDs in <dependencies> element"},
          {"<processesToKill numberOfProcesses='2'><process>a</process></processesToKill>",
           "too few process IDs in <processesToKill> element"},
          {"<filesToMake numberOfPaths='0'/><filesToMake",
           "only one <filesToMake> element allowed"},
          {"<filesToMake numberOfPaths='1'><path/>", kSyntax},
          {"<filesToMake numberOfPaths='0'></filesToDelete>", kSyntax},
      });
  // One of the two declared pairs is already given, so ending here is too few, one more pair fits
  // and a third is refused. Both from and to are required, in either order.
  expectRefusals(
      after("<qvol><job><outputFilesToMove numberOfPathPairs='2'><pathPair from='a' to='b'/>"),
      {
          {"</outputFilesToMove>", "too few path pairs in <outputFilesToMove> element"},
          {"<pathPair from='a' to='b'/><pathPair", "too many path pairs"},
          {"<pathPair to='b'/>", "\"from\" attribute must be present"},
          {"<pathPair from='a'/>", "\"to\" attribute must be present"},
          {"<pathPair to='a' to='b'/>", "only one \"to\" attribute allowed"},
      });
}

TEST(Refusals, ValueLists) {
  // The second numberOfObjectives is reported as a repeat and not as negative, so the repeat is
  // checked before the value. Variables must come before constraints.
  expectRefusals(after("<qvol><optimization"),
                 {
                     {" numberOfVariables='-1'", "number of variables cannot be negative"},
                     {" numberOfObjectives='1' numberOfObjectives='-1'",
                      "numberOfObjectives attribute previously set"},
                     {"><constraints/><variables/>", kSyntax},
                     {"><variables><initialVariableValues>", kSyntax},
                     {"><variables><initialVariableValues numberOfVar='0' numberOfVar='0'",
                      "numberOfVar attribute previously set"},
                 });
  // Three variables allow the indexes 0 to 2, so 3 is the first one refused. 4294967296 is 2^32
  // and would become the valid index 0 if it were cut to 32 bits. An empty value is an error,
  // whereas a missing one is accepted and stored as NaN.
  expectRefusals(after("<qvol><optimization numberOfVariables='3'><variables>"
                       "<initialVariableValues numberOfVar='2'>"),
                 {
                     {"</initialVariableValues>",
                      "<initialVariableValues>: expected at least one <var> element"},
                     {"<var idx='0'/></initialVariableValues>",
                      "<initialVariableValues>: fewer <var> elements than specified"},
                     {"<var idx='0'/><var idx='2'/><var", "more <var> elements than specified"},
                     {"<var idx='0'/><var value='1'/>", "<var> element must have idx attribute"},
                     {"<var idx='-1'", "variable index must be nonnegative"},
                     {"<var idx='3'", "variable index exceeds upper limit"},
                     {"<var idx='4294967296'", "integer does not fit in 32 bits"},
                     {"<var idx='1.0'", kSyntax},
                     {"<var idx='0' idx='9'", "only one idx attribute allowed for this element"},
                     {"<var idx='0' value=''", "expected an integer or floating point value"},
                     {"<var idx='0' lbValue='1'", kSyntax},
                     {"<con idx='0'/>", kSyntax},
                 });
  // Both prefixes leave their list open with one entry declared, so each case can add an entry and
  // stop at its fault.
  const std::string bounds = "<objectives><initialObjectiveBounds numberOfObj='1'>";
  const std::string duals = "<constraints><initialDualValues numberOfCon='1'>";
  // Objective indexes run downwards from -1, so two objectives allow -1 and -2, and -3 is out of
  // range. -2147483648 matters because its negation does not fit in 32 bits, so a limit check that
  // flips the sign would overflow. An <obj> may omit idx, as the case with two of them shows, but
  // a <con> may not. With one constraint, 0 is the sole valid index.
  expectRefusals(optimization,
                 {
                     {bounds + "<obj idx='0'", "objective index must be negative"},
                     {bounds + "<obj idx='-3'", "objective index exceeds limit"},
                     {bounds + "<obj idx='-2147483648'", "objective index exceeds limit"},
                     {bounds + "<obj ubValue=''", "expected an integer or floating point value"},
                     {bounds + "<obj/><obj", "more <obj> elements than specified"},
                     {duals + "<con idx='1'", "constraint index exceeds upper limit"},
                     {duals + "<con/>", "<con> element must have idx attribute"},
                     {duals + "<con lbDualValue='1' lbDualValue='1'",
                      "only one lb attribute allowed for this element"},
                     {"<constraints><initialConstraintValues numberOfCon='1'/>",
                      "<initialConstraintValues>: expected at least one <con element"},
                 });
}

TEST(Refusals, SpecialOrderedSets) {
  // The smallest complete set: zero variables are allowed as long as the count is given.
  const std::string set = "<sos sosIdx='0' numberOfVar='0'/>";
  // Three copies of the same set fail at the third with the count message, so a repeated sosIdx is
  // not what stops them. In the inner list a self-closed set that declares one variable is refused
  // just like a set that ends too early.
  expectRefusals(
      after("<qvol><optimization><variables><sosVariableBranchingWeights numberOfSOS='2'>"),
      {
          {"</sosVariableBranchingWeights>", "expected at least one <sos> element"},
          {set + "</sosVariableBranchingWeights>", "fewer <sos> elements than specified"},
          {set + set + set, "too many SOS branching weights"},
          {set + "<sos numberOfVar='0'/>", "SOS index required"},
          {"<sos sosIdx='0'/>", "numberOfVar required"},
          {"<sos sosIdx='0' sosIdx='-1'", "SOS index must be nonnegative"},
          {"<sos sosIdx='0' numberOfVar='1'/>", "fewer <var> elements than specified"},
          {"<sos sosIdx='0' numberOfVar='2'><var idx='0'/></sos>",
           "fewer <var> elements than specified"},
      });
}

// An index list is given as <el> runs or as base64 data, and either form must yield exactly the
// declared number of entries. A run stands for mult values, starting at the text value and moving
// on by incr.
TEST(Refusals, IndexLists) {
  const std::string fewer = "fewer data elements than specified";
  // The lone index 4 is out of range for three variables but is reported as too few entries, so
  // the length is checked first. After one entry, a mult of 2147483647 would overflow a 32-bit sum
  // and must still count as too many. From 2147483646 a run of three would reach 2147483648, which
  // does not fit; from 1 with incr -1 it gives 1, 0, -1, and the negative index is refused. The
  // last data text holds 4 bytes, one integer, where three need 12.
  expectRefusals(
      [](const std::string& content) { return basis(in("basic numberOfEl='3'", content)); },
      {
          {"", fewer},
          {"<el>4</el>", fewer},
          {"<base64BinaryData sizeOf='4'/>", fewer},
          {"<el mult='4'>0</el>", "more data elements than specified"},
          {"<el>0</el><el mult='2147483647'>0</el>", "more data elements than specified"},
          {"<el mult='0'>0</el>", "mult must be positive"},
          {"<el incr='1' incr='1'>0</el>", "only one incr attribute allowed"},
          {"<el mult='3' incr='1'>2147483646</el>", "<el> run does not fit in 32 bits"},
          {"<el mult='3' incr='-1'>1</el>", "set variables basic failed"},
          {"<base64BinaryData sizeOf='8'>AAAA</base64BinaryData>",
           "base 64 encoded with a size of int different than on this machine"},
          {"<base64BinaryData sizeOf='4'>AAAAAA==</base64BinaryData>",
           "base 64 data length does not match numberOfEl"},
      });
  // The lists have a fixed order in which basic comes before atUpper, and numberOfEl is required
  // on each one used here.
  expectRefusals(basis, {
                            {"<atUpper/>", kSyntax},
                            {"<atUpper numberOfEl='2'/>", fewer},
                            {"<atUpper numberOfEl='0'/><basic numberOfEl='0'/>", kSyntax},
                        });
  // The basis status of constraints is stored by other checks than that of variables, hence the
  // message about slacks; a negative index is refused there too.
  expectRefusals(optimization,
                 {{"<constraints><initialBasisStatus><isFree numberOfEl='1'><el>-1</el></isFree>",
                   "set slacks isFree failed"}});
}

TEST(Refusals, OtherOptionsOfSingleIndexes) {
  // Declares one variable and one enumeration and stays open, so a case can go past either count
  // or fall short of it.
  const std::string other = "<other name='n' numberOfVar='1' numberOfEnumerations='1'>";
  // Valid because an enumeration may be empty when it declares zero entries, but it still needs a
  // value that is not empty.
  const std::string enumeration = "<enumeration numberOfEl='0' value='e'/>";
  // The surrounding element declares one <other>, so a second is refused at its opening. An
  // enumeration after a <var> is a syntax error even though the prefix declares one of each. An
  // empty value gets the same message as a missing one, unlike the empty name that ReaderTest
  // accepts on such an <other>.
  expectRefusals(
      variables,
      {
          {"<other name='a'/><other", "more <otherVariableOptions> than specified"},
          {"<other/>", "<other> element requires name attribute"},
          {"<other name='n' numberOfCon='1'/>", kSyntax},
          {other + "<var idx='0'/><var", "more <var> elements than specified"},
          {other + "<var/>", "<var> element must have idx attribute"},
          {other + "<var idx='0'/>" + enumeration, kSyntax},
          {other + enumeration + enumeration, "more <enumeration> elements than specified"},
          {other + "<enumeration value='v'/>",
           "<other> element enumeration requires numberOfEl attribute"},
          {other + "<enumeration numberOfEl='1'><el>",
           "<other> element enumeration requires value attribute"},
          {other + "<enumeration numberOfEl='1' value='v'/>", "fewer data elements than specified"},
          {other + "<enumeration numberOfEl='1' value='v'><el>-1</el></enumeration>",
           "set <other> option enumeration failed"},
          {other + "<enumeration numberOfEl='0' value=''/>",
           "<other> element enumeration requires value attribute"},
          // A list that holds fewer entries than it declares could not be written and read again.
          {"<other name='n' numberOfVar='2'><var idx='0'/></other>",
           "fewer <var> elements than specified"},
          {"<other name='n' numberOfVar='1'/>", "fewer <var> elements than specified"},
          {other + "<var idx='0'/></other>", "fewer <enumeration> elements than specified"},
          {"<other name='n' numberOfEnumerations='2'>" + enumeration + "</other>",
           "fewer <enumeration> elements than specified"},
      });
  // Without its count attribute the objectives element allows no <other>, so the first is already
  // one too many. The other two cases repeat the check for short lists with the count names of
  // objectives and constraints.
  expectRefusals(optimization,
                 {{"<objectives><other", "more <otherObjectiveOptions> than specified"},
                  {"<objectives numberOfOtherObjectiveOptions='1'><other name='n' numberOfObj='1'>"
                   "</other>",
                   "fewer <obj> elements than specified"},
                  {"<constraints numberOfOtherConstraintOptions='1'><other name='n' "
                   "numberOfCon='1'/>",
                   "fewer <con> elements than specified"}});
}

TEST(Refusals, SolverOptions) {
  // One option is declared. A second passes the grammar and fails when it is stored, hence the
  // different kind of message. Items are counted the same way: without numberOfItems the first
  // <item/> is too many. <solverOption/> without attributes is a syntax error, while one with some
  // other attribute is told that name is missing.
  expectRefusals(
      solverOption,
      {
          {"", "fewer <solverOption> elements than specified"},
          {"<solverOption/>", kSyntax},
          {"<solverOption value='1'/>", "name attribute must be present"},
          {"<solverOption name='a'/><solverOption name='b'/>", "setSolverOptionContent failed"},
          {"<solverOption name='a'><item/>", "more <item> elements than specified"},
          {"<solverOption name='a' numberOfItems='1'/>", "expected at least one <item> element"},
          {"<solverOption name='a' numberOfItems='2'><item/></solverOption>",
           "fewer <item> elements than specified"},
      });
}

// A tiny text must not be able to claim billions of entries. Some lists refuse the count against
// the size of the document; others report that no entry followed.
TEST(Refusals, HugeCountsInSmallDocuments) {
  const std::string huge = "'2000000000'";
  const std::string tooLarge = "count is too large for a document of this size";
  expectRefusals(job, {
                          {"<filesToMake numberOfPaths=" + huge + "/>", tooLarge},
                          {"<inputFilesToMove numberOfPathPairs=" + huge + "/>", tooLarge},
                      });
  expectRefusals(optimization,
                 {
                     {"<objectives numberOfOtherObjectiveOptions=" + huge + "/>", tooLarge},
                     {"<solverOptions numberOfSolverOptions=" + huge + "/>",
                      "expected at least one <solverOption> element"},
                 });
  // In the basis case the run repeats its index exactly as often as declared, so the two counts
  // agree and the size check alone stops it. ReaderTest accepts such a run of 2000000, so runs may
  // exceed the length of the text up to a point.
  expectRefusals(
      variables,
      {
          {"<other name='n' numberOfVar=" + huge + "/>", tooLarge},
          {"<other name='n' numberOfEnumerations=" + huge + "/>", tooLarge},
          {"<initialBasisStatus><basic numberOfEl=" + huge + "><el mult=" + huge + ">0<", tooLarge},
          {"<integerVariableBranchingWeights numberOfVar=" + huge + "/>",
           "expected at least one <var> element"},
      });
}

// Looks at the cost of a refusal as well as its message: a count that is turned down must not have
// had storage set aside for it first.
TEST(Refusals, CountsGetNoMoreMemoryThanTheirEntriesWould) {
  const std::string many = "'999000'";
  const std::string documents[] = {
      root("<optimization><variables numberOfOtherVariableOptions=" + many + "/></optimization>"),
      variables("<other name='n' numberOfVar=" + many + "/>"),
      variables("<other name='n' numberOfEnumerations=" + many + "/>"),
      optimization("<constraints numberOfOtherConstraintOptions='1'><other name='n' numberOfCon=" +
                   many + "/>"),
      job("<filesToMake numberOfPaths=" + many + "/>"),
      job("<inputFilesToMove numberOfPathPairs=" + many + "/>"),
  };
  for (const std::string& text : documents) {
    std::string report;
    // The report is taken inside the measured call, so the message and the peak belong to the same
    // reading.
    const std::size_t peak = peakAllocation([&] { report = reportOf(text); });
    EXPECT_THAT(report, testing::HasSubstr("count is too large for a document of this size"))
        << text;
    // For these short texts the bound is close to 8'000'000, about 8 for each of the 999000
    // declared entries. A string object takes more than that, so a list of paths sized from the
    // count alone would exceed it. The part that grows with the text leaves room for the parser's
    // own copies.
    EXPECT_LT(peak, 32 * text.size() + 8'000'000) << text;
  }

  // The shortest entries, which take the most memory for their length.
  std::string entries;
  // Six characters each, so 200000 entries make 1.2 million characters. A list that really holds
  // what it declares must pass, which keeps the size check from being too strict. The entries all
  // omit idx, so repeated default indexes are accepted here.
  for (int k = 0; k < 200'000; ++k) entries += "<obj/>";
  EXPECT_EQ(reportOf(optimization("<objectives numberOfOtherObjectiveOptions='1'><other name='n' "
                                  "numberOfObj='200000'>" +
                                  entries + "</other></objectives>")),
            "(no error)");
}

}  // namespace
}  // namespace qv::test
