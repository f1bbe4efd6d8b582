/*
 * Scans option texts into a record and checks what ends up in its fields and which character, if
 * any, stops the scan. The tables pair a text with the expected field, value or flags, and
 * test::errorOf turns a refusal into a string to compare with the message that spurious builds. A
 * scan stores values as it goes, so what came before a refused character stays in the record, and
 * several rows depend on that. The last test follows one record through listing and reset.
 */
#include "app/OptionScanner.h"

#include <tuple>

#include "support/TestSupport.h"

namespace qv {
namespace {

using Record = qvOptionsStruc;

std::string spurious(char c) {
  // Adding c as a char keeps even a NUL in the expected message, which the row with the embedded
  // NUL compares.
  return std::string(
             "encountered a spurious character in the lexer\n"
             "Please make sure your options are spelled correctly\n"
             "Type QVSolverService -h or QVSolverService --help for valid commands\n"
             "The first character is: ") +
         c + "\n";
}

TEST(OptionScanner, EachKeywordSetsItsFieldWithOrWithoutADash) {
  for (const auto& [keyword, field] : std::vector<std::pair<std::string, OptionField>>{
           {"config", &Record::configFile},
           {"qvil", &Record::instanceFile},
           {"qvrl", &Record::resultFile},
           {"insList", &Record::insListFile},
           {"qvol", &Record::optionFile},
           {"qvplInput", &Record::processInputFile},
           {"printRow", &Record::printRow},
           {"serviceMethod", &Record::serviceMethod},
           {"serviceLocation", &Record::serviceLocation},
           {"mps", &Record::mpsFile},
           {"nl", &Record::nlFile},
           {"dat", &Record::gamsControlFile},
           {"solver", &Record::solverName},
           {"browser", &Record::browser},
       }) {
    Record record;
    OptionScanner scanner(record);
    // The values send and kill suit every row, serviceMethod included, which refuses a word such
    // as foo.
    scanner.scan(" -" + keyword + " send ");
    EXPECT_EQ(record.*field, "send") << keyword;
    scanner.scan(keyword + "\t\r\nkill");
    EXPECT_EQ(record.*field, "kill") << keyword;
    // Without a dash, a keyword and its separator alone store the empty value over kill; with a
    // dash such a text is refused, as the row "-qvil " below shows.
    scanner.scan(keyword + " ");
    EXPECT_EQ(record.*field, "") << keyword;
  }
}

TEST(OptionScanner, StoresUpToTheFirstSpuriousCharacter) {
  constexpr char kNone = ' ';  // Never spurious.
  // A row gives the value left in the field once the scan has stopped: in "-qvil a,b -qvil c" the
  // comma ends it, so a stays and c is never stored. The text with the NUL needs its length, 15,
  // or the string would end after a.
  for (const auto& [text, field, value, character] :
       std::vector<std::tuple<std::string, OptionField, std::string, char>>{
           {"-qvil aZ9@!#$&()*+-./:?\\_~", &Record::instanceFile, "aZ9@!#$&()*+-./:?\\_~", kNone},
           {"-qvil \" my, model \"", &Record::instanceFile, "\" my, model \"", kNone},
           {"-printRow -3", &Record::printRow, "-3", kNone},
           {"-qvplOutput a", &Record::processOutputFile, "a", kNone},
           {"qvplOutput a", &Record::processOutputFile, "", 'q'},
           {"-qvil \"a\nb\"", &Record::instanceFile, "", '-'},
           {"-qvil a,b -qvil c", &Record::instanceFile, "a", ','},
           {"-qvil a\xC3\xA9", &Record::instanceFile, "a", '\xC3'},
           {"-qvil -qvrl out", &Record::instanceFile, "-qvrl", 'o'},
           {"-qvil ", &Record::instanceFile, "", '-'},
           {"qvil", &Record::instanceFile, "", 'q'},
           {"-qvrl a -qvrl notes,2.qvrl", &Record::resultFile, "a", ','},
           {"-qvrl a qvrl \"notes\"2", &Record::resultFile, "a", '2'},
           {"-qvplOutput a -qvplOutput notes;2", &Record::processOutputFile, "a", ';'},
           {std::string("-qvil a\0-qvrl b", 15), &Record::instanceFile, "a", '\0'},
           {"-serviceMethod Solve", &Record::serviceMethod, "", '-'},
           {"serviceMethod send serviceMethod foo", &Record::serviceMethod, "", 'f'},
       }) {
    const std::string input = text;
    Record record;
    EXPECT_EQ(test::errorOf([&] { OptionScanner(record).scan(input); }),
              character == kNone ? "(no error)" : spurious(character))
        << text;
    EXPECT_EQ(record.*field, value) << text;
  }
}

TEST(OptionScanner, FlagsNeedNoSeparator) {
  for (const auto& [text, flags] : std::vector<std::pair<std::string, std::string>>{
           {"--help", "h"},
           {"help version", "hv"},
           {"-h-v", "hv"},
           {"--version--printModel", "vp"},
           {"printModelquit", "pq"},
           {"-version", "v!"},
           {"-printModel", "!"},
           {"QUIT", "!"},
           {"exit", "!"},
       }) {
    const std::string input = text;
    Record record;
    const bool failed = test::errorOf([&] { OptionScanner(record).scan(input); }) != "(no error)";
    // The letters are added in this fixed order, not in that of the text. A flag set before the
    // refused character stays set, so -version gives v!.
    std::string found;
    if (record.helpRequested) found += 'h';
    if (record.versionRequested) found += 'v';
    if (record.printModel) found += 'p';
    if (record.quit) found += 'q';
    if (failed) found += '!';
    EXPECT_EQ(found, flags) << text;
  }
}

TEST(OptionRecord, ListsItsValuesUntilItIsReset) {
  RunOptions record;
  OptionScanner(record).scan(
      "config a qvil b qvol c qvrl d qvplInput e serviceMethod kill mps f nl g solver h "
      "serviceLocation i browser j insList k -qvplOutput l printModel");
  // The listing shows jobID but not datText, nor the browser, insList and qvplOutput values
  // scanned above.
  record.jobID = "m";
  record.datText = "n";
  EXPECT_EQ(test::outputOf([&] { listOptions(record); }),
            "HERE ARE THE OPTION VALUES SO FAR:\nConfig file = a\nQViL file = b\nQVoL file = c\n"
            "QVrL file = d\nQVpL Input file = e\nService Method = kill\nMPS File Name = f\n"
            "NL File Name = g\nSelected Solver = h\nService Location = i\nJob ID = m\n");

  // It takes no argument yet empties the listing of record, so it works on state tied to record.
  // insListFile and datText survive, hence kn below.
  reset_options();
  EXPECT_EQ(test::outputOf([&] { listOptions(record); }), "HERE ARE THE OPTION VALUES SO FAR:\n");
  EXPECT_FALSE(record.printModel);
  EXPECT_EQ(record.insListFile + record.datText, "kn");
}

}  // namespace
}  // namespace qv
