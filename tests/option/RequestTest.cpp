// The header and the general, system, service and job parts.

#include "OptionTestSupport.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using Q = QVOption;

// Goes through the texts by name. The setter and the getter can use different names for one
// member, such as locationType and instanceLocationType, so a case holds both.
TEST(OptionTexts, EachNameSetsAndReadsItsOwnMember) {
  struct Case {
    const char* setName;
    const char* getName;
    const char* text;
    // Refers into the document under test and so shows what the setter writes later. The parts of
    // that document must not be recreated while the cases are in use.
    const std::string& member;
  };
  QVOption option;
  // Full density creates the optional parts that the table dereferences, such as contact and
  // minDiskSpace. On an empty document those accesses would be undefined.
  option.setRandom(1, true);
  const GeneralOption& general = *option.general;
  const Case cases[] = {
      {"serviceURI", "serviceURI", "a", general.serviceURI},
      {"serviceName", "serviceName", "b", general.serviceName},
      {"instanceName", "instanceName", "c", general.instanceName},
      {"instanceLocation", "instanceLocation", "d", general.instanceLocation->value},
      {"locationType", "instanceLocationType", "http", general.instanceLocation->locationType},
      {"jobID", "jobID", "e", general.jobID},
      {"solverToInvoke", "solverToInvoke", "f", general.solverToInvoke},
      {"solverName", "solverToInvoke", "g", general.solverToInvoke},
      {"license", "license", "h", general.license},
      {"userName", "userName", "i", general.userName},
      {"password", "password", "j", general.password},
      {"contact", "contact", "k", general.contact->value},
      {"transportType", "contactTransportType", "smtp", general.contact->transportType},
      {"minDiskSpaceUnit", "minDiskSpaceUnit", "yottabyte", option.system->minDiskSpace->unit},
      {"minMemoryUnit", "minMemoryUnit", "kilobyte", option.system->minMemorySize->unit},
      {"minCPUSpeedUnit", "minCPUSpeedUnit", "petaflops", option.system->minCPUSpeed->unit},
      {"serviceType", "serviceType", "simulations", option.service->type},
      {"maxTimeUnit", "maxTimeUnit", "year", option.job->maxTime->unit},
      {"requestedStartTime", "requestedStartTime", "l", option.job->requestedStartTime}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setName);
    // A document without the part gives an empty text, not an error and not a default unit.
    EXPECT_EQ(QVOption().getOptionStr(c.getName), "");
    EXPECT_TRUE(option.setOptionStr(c.setName, c.text));
    EXPECT_EQ(c.member, c.text);
    EXPECT_EQ(option.getOptionStr(c.getName), c.text);
  }
  // The setter takes solverName as a second name for solverToInvoke, which is why "g" replaced "f"
  // above. The getter does not know that name and returns an empty text.
  EXPECT_EQ(option.getOptionStr("solverName"), "");
}

TEST(OptionTexts, ASetterCreatesItsOwnPartOnlyAndAnUnknownNameNothing) {
  QVOption option;
  // Names are matched with their case: jobID is known, JobID is not.
  EXPECT_FALSE(option.setOptionStr("JobID", "x"));
  EXPECT_FALSE(option.setOptionInt("numberOfVariables", 1));
  // The setter knows this amount as minMemoryValue and the getter as minMemory. With the names
  // swapped, the setter returns false and the getter 0.
  EXPECT_FALSE(option.setOptionDbl("minMemory", 1));
  EXPECT_EQ(option.getOptionInt("numberOfItems"), -1);
  EXPECT_EQ(option.getOptionDbl("minMemoryValue"), 0);
  EXPECT_TRUE(option.getOtherOptions("optimization").empty());
  // Neither the refused setters nor the getters may leave an empty part behind, since that would
  // make the document differ from a new one.
  EXPECT_TRUE(option.IsEqual(QVOption()));

  // An empty text is accepted and still creates the general part, so the document now equals one
  // with an empty general part and no longer a new one.
  EXPECT_TRUE(option.setJobID(""));
  QVOption expected;
  expected.general.emplace();
  EXPECT_TRUE(option.IsEqual(expected));
}

TEST(OptionTexts, TheHeaderIsReplacedWhole) {
  QVOption option;
  const auto header = [&] {
    return Texts{option.getFileName(), option.getFileSource(), option.getFileDescription(),
                 option.getFileCreator(), option.getFileLicence()};
  };
  // Five empty texts: a header that was never set reads like one that was set to empty texts.
  EXPECT_EQ(header(), Texts(5));
  option.setOptionHeader("a", "b", "c", "d", "e");
  EXPECT_THAT(header(), ElementsAre("a", "b", "c", "d", "e"));
  // Empty arguments overwrite the old texts; they do not mean "leave unchanged".
  option.setOptionHeader("", "", "", "", "");
  EXPECT_EQ(header(), Texts(5));
}

TEST(OptionAmounts, AValueAloneKeepsUnitAndDescription) {
  QVOption option;
  const auto values = [&] {
    // The factor 1.0 turns the integer count into a double, because a braced list does not allow
    // the narrowing conversion from a non-constant int.
    return Doubles{option.getOptionDbl("minDiskSpace"), option.getOptionDbl("minMemory"),
                   option.getOptionDbl("minCPUSpeed"), option.getOptionDbl("maxTime"),
                   1.0 * option.getOptionInt("minCPUNumber")};
  };
  // Amounts whose records do not exist read as 0.
  EXPECT_EQ(values(), Doubles(5));

  option.setMinDiskSpace("terabyte", "disk", 1);
  option.setMinMemorySize("gigabyte", "memory", 2);
  option.setMinCPUSpeed("flops", "speed", 3);
  // The time takes its value before its unit, whereas the three setters above take the unit and
  // the description first.
  option.setMaxTime(4, "minute");
  option.setMinCPUNumber(5, "cores");
  option.setInstanceLocation("there", "ftp");
  option.setContact("me", "smtp");
  EXPECT_THAT(values(), ElementsAre(1, 2, 3, 4, 5));

  // From here on just the numbers change, by name. The units and descriptions stored above must
  // survive, so these setters have to update the existing record and not build a new one.
  option.setOptionDbl("minDiskSpaceValue", 6);
  option.setOptionDbl("minMemoryValue", 7);
  option.setOptionDbl("minCPUSpeedValue", 8);
  option.setOptionDbl("maxTime", 9);
  option.setOptionInt("minCPUNumber", 10);
  EXPECT_THAT(values(), ElementsAre(6, 7, 8, 9, 10));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_THAT((Texts{option.getMinDiskSpaceUnit(), option.getMinDiskSpaceDescription(),
                     option.getMinMemoryUnit(), option.getMinMemoryDescription(),
                     option.getMinCPUSpeedUnit(), option.getMinCPUSpeedDescription(),
                     option.getMaxTimeUnit(), option.getMinCPUNumberDescription(),
                     option.getInstanceLocation(), option.getInstanceLocationType(),
                     option.getContact(), option.getContactTransportType()}),
              ElementsAre("terabyte", "disk", "gigabyte", "memory", "flops", "speed", "minute",
                          "cores", "there", "ftp", "me", "smtp"));
}

TEST(OptionVocabularies, AWordBesideAValueIsCheckedBeforeAnythingIsCreated) {
  QVOption option;
  EXPECT_EQ(refusalOf([&] {
              // The chain goes on only while the calls return false, so one accepted word would
              // end it and show up as "(accepted)". The words are near misses: wrong case, empty,
              // a unit of another quantity, a trailing space, and a location type swapped with a
              // transport type.
              return option.setMinDiskSpace("Byte", "", 1) || option.setMinMemorySize("", "", 1) ||
                     option.setMinCPUSpeed("byte", "", 1) || option.setMaxTime(1, "second ") ||
                     option.setInstanceLocation("x", "smtp") || option.setContact("x", "local");
            }),
            "");
  // The word is checked first, so the refusals, which also print nothing, leave no system, job or
  // general part behind.
  EXPECT_TRUE(option.IsEqual(QVOption()));
}

TEST(OptionVocabularies, AWordAloneIsRefusedAfterItsRecordIsCreated) {
  const struct {
    bool (Q::*set)(std::string);
    std::string (Q::*get)() const;
    const char* initial;
    // The line expected on refusal; it is empty for the instance location type, which is refused
    // silently.
    const char* message;
  } cases[] = {
      {&Q::setMinDiskSpaceUnit, &Q::getMinDiskSpaceUnit, "byte", "disk space unit not recognized."},
      {&Q::setMinMemoryUnit, &Q::getMinMemoryUnit, "byte", "memory size unit not recognized."},
      {&Q::setMinCPUSpeedUnit, &Q::getMinCPUSpeedUnit, "hertz", "CPU speed unit not recognized."},
      {&Q::setMaxTimeUnit, &Q::getMaxTimeUnit, "second", "time unit not recognized."},
      {&Q::setServiceType, &Q::getServiceType, "solver", "service type not recognized."},
      {&Q::setContactTransportType, &Q::getContactTransportType, "qvp",
       "transport type not recognized."},
      {&Q::setInstanceLocationType, &Q::getInstanceLocationType, "local", ""}};
  for (const auto& c : cases) {
    // A new document for each case, so that the value read afterwards is the default of the record
    // that the refused setter created and not something left by an earlier case.
    QVOption option;
    EXPECT_EQ(refusalOf([&] { return (option.*c.set)("lightyear"); }), c.message);
    EXPECT_EQ((option.*c.get)(), c.initial);
  }
}

// Takes eight lists of texts in the job part through the same steps: reading while absent,
// replacing, appending, refusing and clearing.
TEST(JobLists, TextsAreAppendedReplacedAndRead) {
  const struct {
    const char* element;
    const char* countName;
    bool (Q::*append)(std::string);
    bool (Q::*replace)(int, TextSpan);
    TextSpan (Q::*get)() const;
    // The defaults fit the lists of paths; the rows for job dependencies and processes override
    // all three.
    std::string array = "path";
    const char* wanted = "paths";
    const char* emptyText = "the path cannot be empty.";
  } cases[] = {
      {"dependencies", "numberOfJobDependencies", &Q::setAnotherJobDependency,
       &Q::setJobDependencies, &Q::getJobDependencies, "jobID", "jobIDs",
       "the name of a jobID cannot be empty."},
      {"requiredDirectories", "numberOfRequiredDirectories", &Q::setAnotherRequiredDirectory,
       &Q::setRequiredDirectories, &Q::getRequiredDirectories},
      {"requiredFiles", "numberOfRequiredFiles", &Q::setAnotherRequiredFile, &Q::setRequiredFiles,
       &Q::getRequiredFiles},
      {"directoriesToMake", "numberOfDirectoriesToMake", &Q::setAnotherDirectoryToMake,
       &Q::setDirectoriesToMake, &Q::getDirectoriesToMake},
      {"filesToMake", "numberOfFilesToMake", &Q::setAnotherFileToMake, &Q::setFilesToMake,
       &Q::getFilesToMake},
      {"filesToDelete", "numberOfFilesToDelete", &Q::setAnotherFileToDelete, &Q::setFilesToDelete,
       &Q::getFilesToDelete},
      {"directoriesToDelete", "numberOfDirectoriesToDelete", &Q::setAnotherDirectoryToDelete,
       &Q::setDirectoriesToDelete, &Q::getDirectoriesToDelete},
      {"processesToKill", "numberOfProcessesToKill", &Q::setAnotherProcessToKill,
       &Q::setProcessesToKill, &Q::getProcessesToKill, "process", "processes",
       "the name of a process cannot be empty."}};
  // One document for all, so that two cases cannot share a list unnoticed.
  QVOption option;
  // With the job part present but its lists absent, the error must name the missing list. The new
  // document used in the loop has no job at all, and there the error names the job.
  option.job.emplace();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(errorOf([&] { (QVOption().*c.get)(); }), mustBeDefined("job", c.wanted));
    EXPECT_EQ(errorOf([&] { (option.*c.get)(); }), mustBeDefined(c.element, c.wanted));
    // Asking for the count of an absent list gives 0, where asking for its entries is an error.
    EXPECT_EQ(option.getOptionInt(c.countName), 0);

    // The count decides how much is taken: of three texts, the first two are stored and the last
    // is ignored.
    EXPECT_TRUE((option.*c.replace)(2, Texts{"a", "b", "beyond n"}));
    EXPECT_TRUE((option.*c.append)("c"));
    // The refused empty text is not stored: the list holds a and b from the replacement and c from
    // the append, so the count is 3.
    EXPECT_EQ(refusalOf([&] { return (option.*c.append)(""); }), c.emptyText);
    EXPECT_THAT(copyOf((option.*c.get)()), ElementsAre("a", "b", "c"));
    EXPECT_EQ(option.getOptionInt(c.countName), 3);

    // A negative length is refused, yet the old entries are gone afterwards. The list itself still
    // exists, so reading it gives an empty span and no error.
    EXPECT_EQ(refusalOf([&] { return (option.*c.replace)(-1, {}); }),
              "length of " + c.array + " array cannot be negative.");
    EXPECT_TRUE((option.*c.get)().empty());
  }
}

TEST(JobLists, AListCanBeReplacedByItsOwnEntriesButNotByTooFew) {
  QVOption option;
  // A text of 100 characters does not fit the small-string buffers of the common standard
  // libraries and so lives on the heap, where reading it after its release is more likely to be
  // noticed.
  const std::string longPath(100, 'x');
  option.setRequiredFiles(2, Texts{"a", longPath});
  // The list's own setter refuses a second use even for length 0. The document's setter is the one
  // that can replace a filled list.
  EXPECT_EQ(refusalOf([&] { return option.job->requiredFiles->setPath(0, {}); }),
            "path array previously used.");
  // The span points at the entries being replaced, so the setter must copy them before it drops
  // the old list. Skipping the first of the two leaves the long path.
  EXPECT_TRUE(option.setRequiredFiles(1, option.getRequiredFiles().subspan(1)));
  EXPECT_THAT(option.job->requiredFiles->path, ElementsAre(longPath));
  // Two entries are announced but one is given. The call fails and the list ends up empty; the
  // previous path is not kept.
  EXPECT_FALSE(option.setRequiredFiles(2, Texts{"a"}));
  EXPECT_EQ(option.getNumberOfRequiredFiles(), 0);
}

TEST(JobLists, PathPairsAreAppendedReplacedAndRead) {
  const struct {
    // The number by which setPathPairs selects the list. On the output side files (3) come before
    // directories (4), the reverse of the input side.
    int kind;
    const char* element;
    const char* countName;
    bool (Q::*append)(std::string, std::string, bool);
    bool (Q::*replace)(int, std::span<const PathPair>);
    std::span<const PathPair> (Q::*get)() const;
  } cases[] = {{1, "inputDirectoriesToMove", "numberOfInputDirectoriesToMove",
                &Q::setAnotherInputDirectoryToMove, &Q::setInputDirectoriesToMove,
                &Q::getInputDirectoriesToMove},
               {2, "inputFilesToMove", "numberOfInputFilesToMove", &Q::setAnotherInputFileToMove,
                &Q::setInputFilesToMove, &Q::getInputFilesToMove},
               {3, "outputFilesToMove", "numberOfOutputFilesToMove", &Q::setAnotherOutputFileToMove,
                &Q::setOutputFilesToMove, &Q::getOutputFilesToMove},
               {4, "outputDirectoriesToMove", "numberOfOutputDirectoriesToMove",
                &Q::setAnotherOutputDirectoryToMove, &Q::setOutputDirectoriesToMove,
                &Q::getOutputDirectoriesToMove}};
  const std::vector<PathPair> pairs = {{"a", "b", true}, {"c", "d", false}};
  QVOption option;
  option.job.emplace();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(errorOf([&] { (option.*c.get)(); }), mustBeDefined(c.element, "paths"));
    EXPECT_TRUE((option.*c.replace)(2, pairs));
    EXPECT_EQ(option.getOptionInt(c.countName), 2);
    // Replaces both pairs with the first one alone, given as parallel lists of from, to and the
    // flag. The append then adds the second, so the list must equal pairs again; had this call
    // appended, there would be four entries.
    EXPECT_TRUE(option.setPathPairs(c.kind, Texts{"a"}, Texts{"b"}, {true}, 1));
    EXPECT_TRUE((option.*c.append)("c", "d", false));
    // With both paths empty, the message is about "from", which is checked first.
    EXPECT_EQ(refusalOf([&] { return (option.*c.append)("", "", true); }),
              "the \"from\" path cannot be empty.");
    EXPECT_EQ(refusalOf([&] { return (option.*c.append)("a", "", true); }),
              "the \"to\" path cannot be empty.");
    EXPECT_TRUE(isEqual(copyOf((option.*c.get)()), pairs));
  }
}

TEST(JobLists, SetPathPairsChecksTheCountBeforeTheKind) {
  QVOption option;
  // Both the kind and the count are invalid. The result is a plain false without an error, and no
  // job is created, so the count is looked at first.
  EXPECT_FALSE(option.setPathPairs(5, {}, {}, {}, -1));
  EXPECT_FALSE(option.job);
  // A count of 0 passes, so now the kind is examined: the numbers just outside 1 to 4 raise an
  // error.
  for (const int kind : {0, 5}) {
    EXPECT_EQ(errorOf([&] { option.setPathPairs(kind, {}, {}, {}, 0); }),
              "target object not implemented in setPathPairs");
  }
  // The job part is created before the kind is rejected and stays after the error.
  EXPECT_TRUE(option.job);
  // The three lists must be long enough for the count; here the list of flags is empty.
  EXPECT_FALSE(option.setPathPairs(1, Texts{"a"}, Texts{"b"}, {}, 1));
}

// The rows run from job to general, the reverse of the order expected at the end, so a listing in
// order of insertion would fail.
TEST(OtherOptions, EachPartKeepsItsOwnAndAllAreListedInPartOrder) {
  const struct {
    const char* part;
    const char* countName;
    bool (Q::*append)(std::string, std::string, std::string);
    bool (Q::*replace)(int, std::span<const OtherOption>);
  } cases[] = {{"job", "numberOfOtherJobOptions", &Q::setAnOtherJobOption, &Q::setOtherJobOptions},
               {"service", "numberOfOtherServiceOptions", &Q::setAnOtherServiceOption,
                &Q::setOtherServiceOptions},
               {"system", "numberOfOtherSystemOptions", &Q::setAnOtherSystemOption,
                &Q::setOtherSystemOptions},
               {"general", "numberOfOtherGeneralOptions", &Q::setAnOtherGeneralOption,
                &Q::setOtherGeneralOptions}};
  QVOption option;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(option.getOptionInt(c.countName), 0);
    // The first name is that of the part itself, so an option stored in the wrong part is noticed.
    const std::vector<OtherOption> expected = {{c.part, "", ""}, {"n", "v", "d"}};
    // Given two options and a count of 1, the setter stores the first; the append supplies the
    // second.
    EXPECT_TRUE((option.*c.replace)(1, expected));
    EXPECT_TRUE((option.*c.append)("n", "v", "d"));
    EXPECT_EQ(refusalOf([&] { return (option.*c.append)("", "v", "d"); }),
              "the name of an option cannot be empty.");
    EXPECT_TRUE(isEqual(copyOf(option.getOtherOptions(c.part)), expected));
    EXPECT_EQ(option.getOptionInt(c.countName), 2);
  }
  // Two options from each part, listed as general, system, service and job whatever the order in
  // which they were set.
  Texts names;
  for (const OtherOption* other : option.getAllOtherOptions()) names.push_back(other->name);
  EXPECT_THAT(names, ElementsAre("general", "n", "system", "n", "service", "n", "job", "n"));
}

}  // namespace
}  // namespace qv::test
