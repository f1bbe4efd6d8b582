/*
 * Checks the SOAP text layer from request to result: createSOAPMessage must give an exact request,
 * SOAPify and deSOAPify must undo each other, and getQVxL must pull the operation's return text
 * out of a whole answer. Where there is no such text, getQVxL gives an error document instead,
 * which errorMessageOf reads. A real XML parser serves as the second opinion on wrapped and
 * unwrapped content. None of the tests opens a connection.
 */
#include "agent/WSUtil.h"

#include <arpa/inet.h>

#include "agent/TestServer.h"
#include "common/Settings.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using testing::HasSubstr;

TEST(WSUtil, RequestHasExactlyTheLinesThatServicesExpect) {
  // The inputs go in as they are, since the element two is not escaped: wrapping them is up to the
  // caller. The two line ends after the envelope belong to the body and count in Content-Length.
  const std::string body =
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
      " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "<SOAP-ENV:Body>\n"
      "<ns1:solve xmlns:ns1=\"" +
      std::string(settings::kServiceNamespace) +
      "\">\n"
      "<qvil xsi:type=\"xsd:string\">one</qvil>\n"
      "<qvol xsi:type=\"xsd:string\"><two/></qvol>\n"
      "</ns1:solve>\n"
      "</SOAP-ENV:Body>\n"
      "</SOAP-ENV:Envelope>\n\n";
  const std::string inputs[] = {"one", "<two/>"};
  const std::string names[] = {"qvil", "qvol"};
  EXPECT_EQ(WSUtil::createSOAPMessage("host", "/path", "solve", inputs, names, "A#solve"),
            "POST /path HTTP/1.0\r\n"
            "Content-Type: text/xml; charset=UTF-8\r\n"
            "Host: host\r\n"
            "Connection: close\r\n"
            "Accept: application/soap+xml, application/dime, multipart/related, text/*\r\n"
            "Cache-Control: no-cache\r\n"
            "Pragma: no-cache\r\n"
            "SOAPAction: \"A#solve\"\r\n"
            "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST(WSUtil, WrappedTextsComeBackUnchanged) {
  EXPECT_EQ(WSUtil::SOAPify("", true), "<![CDATA[]]>");
  for (const bool useCDATA : {false, true}) {
    // The texts aim at what wrapping can break. "]]>" would end a CDATA section early. A bare
    // carriage return would reach the parser's user as a line feed, and a reference to it is not
    // decoded inside a section, so it has to be written outside one.
    for (const std::string text : {"", "\"'<>&", "&amp;lt; &#65;", "]]>", "a]]]>b]]>]]",
                                   "<![CDATA[x]]>", "\xC3\xA9", "\r\n\r]]>\r"}) {
      const std::string wrapped = WSUtil::SOAPify(text, useCDATA);
      EXPECT_EQ(test::XmlDocument("<a>" + wrapped + "</a>").text("/a"), text) << wrapped;
      EXPECT_EQ(WSUtil::deSOAPify(wrapped, useCDATA), text) << wrapped;
    }
  }
}

TEST(WSUtil, ReadsElementContentAsAParserDoes) {
  // References are decoded outside CDATA sections and kept inside them, so the last content reads
  // as a less-than sign followed by the five characters &#60; unchanged. Sections do not nest: in
  // the third, the inner opening mark is plain text.
  for (const std::string content :
       {"<![CDATA[<qvrl a=\"&amp;\">]]>", "&lt;a<![CDATA[&lt;]]>&amp;<![CDATA[]]]]><![CDATA[>]]>",
        "<![CDATA[]]>x<![CDATA[<![CDATA[]]>", "&#60;<![CDATA[&#60;]]>"}) {
    const test::XmlDocument parsed("<a>" + content + "</a>");
    ASSERT_TRUE(parsed.wellFormed()) << content;
    EXPECT_EQ(WSUtil::deSOAPify(content, false), parsed.text("/a")) << content;
  }
}

TEST(WSUtil, DecodesEachReferenceOnceAndKeepsWhatIsNone) {
  // Decoding does not run over its own output: &amp;lt; becomes &lt; and stays so. Unknown names,
  // a missing semicolon, and numbers that are no XML character, such as 0, a surrogate or one
  // beyond Unicode, leave the text as it stood.
  for (const auto& [text, expected] : Pairs{
           {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
           {"&amp;lt;&#38;gt;", "&lt;&gt;"},
           {"&#13;&#xE9;&#8364;&#x1F600;", "\r\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
           {"&lx; & &#0; &#xD800; &#99999999999; &g", "&lx; & &#0; &#xD800; &#99999999999; &g"},
       }) {
    EXPECT_EQ(WSUtil::deSOAPify(text, false), expected);
  }
  // With useCDATA set, the content of the first section is the result and the text around it is
  // dropped; without a section the text itself comes back.
  EXPECT_EQ(WSUtil::deSOAPify("a<![CDATA[b]]>c<![CDATA[d]]>", true), "b");
  EXPECT_EQ(WSUtil::deSOAPify("bare", true), "bare");
}

TEST(WSUtil, FindsTheAnswerElementInTheBody) {
  const std::string envelope = "<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/'>";
  // The element is found by its local name, whatever its prefix or depth, and an envelope is not
  // required. If there is one, its Header and comments are passed over. Spaces in the content are
  // kept, and an HTTP header before the XML is skipped.
  for (const auto& [answer, expected] : Pairs{
           {"<solveReturn>x</solveReturn>", "x"},
           {"<a xmlns:n='urn:n'><n:solveReturn t='s'> &lt;x </n:solveReturn ></a>", " <x "},
           {"<solveReturn></solveReturn>", ""},
           {"<a><solveReturn nil='true'/>\n</a>", ""},
           {"<solveReturn><![CDATA[<qvrl></qvrl>]]></solveReturn>", "<qvrl></qvrl>"},
           {"<solveReturn>a<![CDATA[</b>]]>c<!-- d --><![CDATA[]]></solveReturn>", "a</b>c"},
           {"HTTP/1.1 200 OK\r\nA: b\r\n\r\n\n <?xml version='1.0'?><solveReturn>x</solveReturn>",
            "x"},
           {envelope +
                "<e:Header><solveReturn>no</solveReturn></e:Header><e:Body><!-- solveReturn -->"
                "<r><solveReturn>yes</solveReturn></r></e:Body></e:Envelope>",
            "yes"},
       }) {
    EXPECT_EQ(WSUtil::getQVxL(answer, "solve"), expected) << answer;
  }
}

TEST(WSUtil, AnyOtherAnswerIsAnErrorResultThatSaysWhy) {
  const std::string fault = "There was a communication problem with server, SOAP error message: ";
  const std::string notXml = "the answer of the service is not XML (";
  // A fault outranks the missing element, even when its own text mentions solveReturn. An answer
  // cut off in the middle counts as not XML, so a partial result is not passed on as a whole one.
  // With a failing HTTP status, the tags of a readable page are dropped, while a malformed one is
  // quoted as it came.
  for (const auto& [answer, expected] : Pairs{
           {"",
            "we had a problem contacting the server which we cannot figure out -- check "
            "address of server"},
           {"<retrieveReturn>x</retrieveReturn>", "holds no solveReturn element"},
           {"<Fault><faultstring>a &lt; b</faultstring><detail/></Fault>", fault + "a < b"},
           {"<f><faultstring>no solveReturn</faultstring></f>", fault + "no solveReturn"},
           {"<Fault><Reason><Text>why</Text></Reason></Fault>", fault + "why"},
           {"<faultstring>cut <off", notXml},
           {"<solveReturn>&lt;qvrl</Body>", notXml},
           {"<solveReturn>&lt;qvrl", "): <solveReturn>&lt;qvrl"},
           {"<!DOCTYPE a [<!ENTITY e 'x'>]><solveReturn>&e;</solveReturn>",
            "document type declaration"},
           {"HTTP/1.0 503 Service Unavailable\n\n<h1>Later</h1>",
            "the service answered with the HTTP status 503 Service Unavailable: Later"},
           {"HTTP/1.0 404 Not Found\r\n\r\nNo <b>such", "404 Not Found: No <b>such"},
           {"HTTP/", "the answer of the service is not XML"},
           {"HTTP/1.1 200 OK\r\n\r\n", "the answer of the service is not XML"},
       }) {
    EXPECT_THAT(test::errorMessageOf(WSUtil::getQVxL(answer, "solve")), HasSubstr(expected))
        << answer;
  }
}

TEST(WSUtil, QuotesOnlyTheStartOfALongAnswerThatIsNotXml) {
  // Cut before the character that the 200th byte begins.
  const std::string text = std::string(199, 'a') + "\xC3\xA9" + std::string(100'000, '<');
  for (const std::string status : {"200 OK", "500 Internal Server Error"}) {
    const std::string answer = std::string("HTTP/1.0 ").append(status).append("\r\n\r\n") + text;
    EXPECT_THAT(test::errorMessageOf(WSUtil::getQVxL(answer, "solve")),
                testing::EndsWith(": " + std::string(199, 'a') + " ... (100201 bytes in all)"))
        << status;
  }
}

TEST(WSUtil, ResolvesNames) {
  // Numbers and malformed names need no hosts file and no name server.
  EXPECT_EQ(ResolveName("127.0.0.1"), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(ResolveName("127.1"), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(test::errorOf([] { ResolveName("no..host"); }),
            "cannot resolve the domain name:  no..host");
}

}  // namespace
}  // namespace qv
