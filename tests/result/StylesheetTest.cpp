/*
 * Turns result documents into HTML with the stylesheet and the xsltproc command, which must be on
 * the search path, and looks for expected pieces in the page.
 */
#include <cstdlib>

#include "FullResult.h"
#include "common/FileUtil.h"
#include "common/Settings.h"
#include "result/ErrorResult.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using namespace test;
using testing::HasSubstr;

// The directory object has to live until the page is read. The quotes keep paths with spaces whole
// for the shell, and --nonet forbids network access.
std::string pageOf(const std::string& qvrl) {
  const TemporaryDirectory directory;
  const std::string page = directory.path("result.html");
  const std::string command = "xsltproc --nonet -o '" + page + "' '" +
                              sourcePath("stylesheets/QVrL.xslt") + "' '" +
                              directory.write("result.qvrl", qvrl) + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return FileUtil::getFileAsString(page);
}

TEST(Stylesheet, ShowsASolutionInAnyNamespace) {
  std::string qvrl = qvrlOf(fullResult());
  const std::string page = pageOf(qvrl);
  for (const char* row :
       {"<dt>Status</dt><dd>warning: a \"status\"</dd>", "<dd>message</dd>",
        "<dd>locallyOptimal: converged</dd>", "<dd>solved</dd>",
        "<td>-2</td><td>cost</td><td>8</td>", "<td>2</td><td>x\"</td><td>-2.25</td>",
        "<td>0</td><td>row</td><td>9</td>", "<h3>Variables: var name</h3>"}) {
    EXPECT_THAT(page, HasSubstr(row));
  }

  // The 7 is the length of the searched text, so the replacement starts at the namespace itself.
  // The declaration of xmlns:xsi does not match.
  qvrl.replace(qvrl.find("xmlns=\"") + 7, settings::kNamespace.size(), "urn:elsewhere");
  EXPECT_EQ(pageOf(qvrl), page);
}

TEST(Stylesheet, ShowsAnErrorAsText) {
  EXPECT_THAT(pageOf(errorResult("<script> element missing")),
              HasSubstr("<dd>error</dd><dt>Message</dt><dd>&lt;script&gt; element missing</dd>"));
}

}  // namespace
}  // namespace qv
