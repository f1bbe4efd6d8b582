/*
 * Builds small documents as strings and runs them through the reader and the writer. The builders
 * nest, each putting its content between the tags of an outer element, so a test spells out just
 * the part it is about. The other helpers turn such a text into an option, an error report or the
 * writer's output.
 */
#pragma once

#include <string>

#include "option/QVOption.h"
#include "option_io/QVoLReader.h"
#include "option_io/QVoLWriter.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

// Documents around the element under test.

namespace qv::test {

// The end tag takes the element text up to its first space, so attributes may follow the name: "a
// b='1'" is closed by </a>.
inline std::string in(const std::string& element, const std::string& content) {
  return "<" + element + ">" + content + "</" + element.substr(0, element.find(' ')) + ">";
}

inline std::string root(const std::string& content) { return in("qvol", content); }
inline std::string general(const std::string& content) { return root(in("general", content)); }
inline std::string job(const std::string& content) { return root(in("job", content)); }

// These counts set the index limits that tests rely on: variables 0 to 2, objectives -1 to -2,
// constraint 0.
inline std::string optimization(const std::string& content) {
  return root(
      in("optimization numberOfVariables='3' numberOfObjectives='2' numberOfConstraints='1'",
         content));
}

inline std::string variables(const std::string& content) {
  return optimization(in("variables numberOfOtherVariableOptions='1'", content));
}

inline std::string basis(const std::string& content) {
  return variables(in("initialBasisStatus", content));
}

inline std::string solverOption(const std::string& option) {
  return optimization(in("solverOptions numberOfSolverOptions='1'", option));
}

// The option is copied out before the temporary reader is destroyed at the end of the statement.
inline QVOption read(const std::string& text) { return *QVoLReader().readQVoL(text); }

/// The report that refuses the text, or "(no error)".
inline std::string reportOf(const std::string& text) {
  std::string report;
  outputOf([&] { report = errorOf([&] { read(text); }); });
  return report;
}

/// What the writer puts between the root tags of a document that a real parser reads.
inline std::string bodyOf(QVOption option, QVoLWriter writer = {}) {
  const std::string text = writer.writeQVoL(&option);
  EXPECT_TRUE(XmlDocument(text).wellFormed()) << text;
  // Skips the line that holds the root start tag.
  const std::size_t begin = text.find('\n', text.find("<qvol ")) + 1;
  return text.substr(begin, text.rfind("</qvol>") - begin);
}

}  // namespace qv::test
