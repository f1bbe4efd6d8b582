#include "agent/WSUtil.h"

#include <initializer_list>
#include <iostream>
#include <optional>
#include <utility>

#include "common/Settings.h"
#include "common/XmlText.h"
#include "common/XmlWriter.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::string_view kCdataEnd = "]]>";
constexpr std::string_view kCarriageReturn = "&#13;";

/// The pieces in a row, in one allocation: a piece can be a whole instance.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

using Replacements = std::initializer_list<std::pair<char, std::string_view>>;

std::string replaced(std::string_view text, Replacements replacements) {
  std::string result;
  for (const char& c : text) {
    std::string_view piece(&c, 1);
    for (const auto& [character, replacement] : replacements) {
      if (c == character) piece = replacement;
    }
    result += piece;
  }
  return result;
}

/// The text in CDATA sections, which a parser reads as it stands but for line ends: a carriage
/// return goes between two sections as a reference.
std::string inCdata(std::string_view text) {
  std::string xml;
  xml.reserve(text.size() + kCdataStart.size() + kCdataEnd.size());
  xml.append(kCdataStart);
  for (std::size_t at; (at = text.find_first_of("]\r")) != kNone;) {
    if (text[at] == '\r') {
      appendXmlCharacters(xml, text.substr(0, at));
      xml.append(kCdataEnd).append(kCarriageReturn).append(kCdataStart);
      text.remove_prefix(at + 1);
    } else if (text.substr(at).starts_with(kCdataEnd)) {
      // No section can hold its own end mark, so one ends after the "]]" and the next takes ">".
      appendXmlCharacters(xml, text.substr(0, at + 2));
      xml.append(kCdataEnd).append(kCdataStart);
      text.remove_prefix(at + 2);
    } else {
      appendXmlCharacters(xml, text.substr(0, at + 1));
      text.remove_prefix(at + 1);
    }
  }
  appendXmlCharacters(xml, text);
  return xml.append(kCdataEnd);
}

/// The content of the first CDATA section and of those that follow it directly, with the carriage
/// returns between them.
std::string outOfCdata(std::string_view text) {
  const std::size_t first = text.find(kCdataStart);
  if (first == kNone) return std::string(text);

  std::string content;
  for (text.remove_prefix(first);;) {
    if (text.starts_with(kCarriageReturn)) {
      content += '\r';
      text.remove_prefix(kCarriageReturn.size());
      continue;
    }
    if (!text.starts_with(kCdataStart)) return content;
    text.remove_prefix(kCdataStart.size());
    const std::size_t end = text.find(kCdataEnd);
    content.append(text, 0, end);
    text.remove_prefix(end == kNone ? text.size() : end + kCdataEnd.size());
  }
}

void appendDecoded(std::string& result, std::string_view text) {
  const std::size_t start = result.size();
  result += text;
  result.resize(start + decodeXmlTextInPlace(result.data() + start, text.size()));
}

/// Element content as a parser reads it: references decoded, CDATA sections as they stand.
std::string characterData(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t section; (section = text.find(kCdataStart)) != kNone;) {
    appendDecoded(result, text.substr(0, section));
    text.remove_prefix(section + kCdataStart.size());
    const std::size_t end = text.find(kCdataEnd);
    result.append(text, 0, end);
    text.remove_prefix(end == kNone ? text.size() : end + kCdataEnd.size());
  }
  appendDecoded(result, text);
  return result;
}

}  // namespace

std::string WSUtil::createSOAPMessage(std::string_view solverAddress, std::string_view postURI,
                                      std::string_view operation,
                                      std::span<const std::string> inputs,
                                      std::span<const std::string> inputNames,
                                      std::string_view soapAction) {
  const std::string operationElement = joined({"ns1:", operation});
  XmlWriter xml(/*lineBreaks=*/true);
  xml.open("SOAP-ENV:Envelope")
      .attribute("xmlns:SOAP-ENV", kEnvelopeNamespace)
      .attribute("xmlns:xsd", settings::kXmlSchemaNamespace)
      .attribute("xmlns:xsi", settings::kXmlSchemaInstanceNamespace)
      .close()
      .lineBreak();
  xml.start("SOAP-ENV:Body").lineBreak();
  xml.open(operationElement).attribute("xmlns:ns1", settings::kServiceNamespace).close();
  xml.lineBreak();
  for (std::size_t k = 0; k < inputs.size() && k < inputNames.size(); ++k) {
    xml.open(inputNames[k]).attribute("xsi:type", "xsd:string").close();
    xml.raw(inputs[k]).end(inputNames[k]).lineBreak();
  }
  xml.end(operationElement).lineBreak();
  xml.end("SOAP-ENV:Body").lineBreak();
  xml.end("SOAP-ENV:Envelope").lineBreak().lineBreak();
  const std::string body = xml.take();

  // HTTP ends header lines in CR LF, and strict servers refuse a bare line feed there.
  // clang-format off
  return joined({
      "POST ", postURI, " HTTP/1.0\r\n",
      "Content-Type: text/xml; charset=UTF-8\r\n",
      "Host: ", solverAddress, "\r\n",
      "Connection: close\r\n",
      "Accept: application/soap+xml, application/dime, multipart/related, text/*\r\n",
      "Cache-Control: no-cache\r\n",
      "Pragma: no-cache\r\n",
      "SOAPAction: \"", soapAction, "\"\r\n",
      "Content-Length: ", std::to_string(body.size()), "\r\n",
      "\r\n",
      body});
  // clang-format on
}

std::string WSUtil::SOAPify(std::string_view text, bool useCDATA) {
  if (useCDATA) return inCdata(text);
  std::string xml;
  appendElementText(xml, text);
  return xml;
}

std::string WSUtil::deSOAPify(std::string_view text, bool useCDATA) {
  return useCDATA ? outOfCdata(text) : characterData(text);
}

std::string WSUtil::createFormDataUpload(std::string_view solverAddress, std::string_view postURI,
                                         std::string_view fileName, std::string_view fileText,
                                         std::string_view boundary) {
  std::cout << "Solver address = " << solverAddress << "\npostURI = " << postURI << std::endl;

  // As browsers do it, so that the name cannot leave its header line.
  const std::string safeName = replaced(fileName, {{'"', "%22"}, {'\r', "%0D"}, {'\n', "%0A"}});
  // clang-format off
  const std::string body = joined({
      "--", boundary, "\r\n",
      R"(Content-Disposition: form-data; name="myfile"; filename=")", safeName, "\"\r\n",
      "Content-Type: text/plain\r\n",
      "\r\n",
      fileText, "\r\n",
      "--", boundary, "--\r\n"});
  return joined({
      "POST ", postURI, " HTTP/1.0\r\n",
      "Host: ", solverAddress, "\r\n",
      "Content-Type: multipart/form-data; boundary=", boundary, "\r\n",
      "Connection: keep-alive\r\n",
      "Content-Length: ", std::to_string(body.size()), "\r\n",
      "\r\n",
      body});
  // clang-format on
}

}  // namespace qv
