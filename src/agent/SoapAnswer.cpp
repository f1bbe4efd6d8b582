// The answers of a service, read by a real XML parser.

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <climits>
#include <memory>
#include <string>

#include "agent/WSUtil.h"
#include "common/Text.h"
#include "result/ErrorResult.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

/// Builds the tree as the parser does, but only for so many elements.
void startCountedElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                         const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                         int attributeCount, int defaultedCount, const xmlChar** attributes) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  auto& elements = *static_cast<std::size_t*>(parser->_private);
  if (++elements > WSUtil::kMostAnswerElements) {
    xmlStopParser(parser);
    return;
  }
  xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                        defaultedCount, attributes);
}

/// A parsed document, or the parser's reason for refusing the text.
class Document {
 public:
  explicit Document(std::string_view text) {
    if (text.size() > INT_MAX) {
      fault_ = "it is larger than 2 GB";
      return;
    }
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(xmlNewParserCtxt(),
                                                                            xmlFreeParserCtxt);
    if (!parser) throw std::bad_alloc();
    std::size_t elements = 0;
    parser->_private = &elements;
    parser->sax->startElementNs = startCountedElement;
    document_.reset(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()),
                                      nullptr, nullptr, kOptions));
    if (elements > WSUtil::kMostAnswerElements) {
      fault_ = "it has more than " + std::to_string(WSUtil::kMostAnswerElements) + " elements";
      document_.reset();
    } else if (!document_) {
      const xmlError* error = xmlCtxtGetLastError(parser.get());
      fault_ = error && error->message ? std::string(trimmed(error->message)) : "it is not XML";
      if (error) fault_ += ", on line " + std::to_string(error->line);
    } else if (document_->intSubset) {
      // Nor would a service send one: SOAP forbids them.
      fault_ = "it has a document type declaration";
      document_.reset();
    }
  }

  /// Empty when the text is a document.
  const std::string& fault() const { return fault_; }

  xmlNode* root() const { return document_ ? xmlDocGetRootElement(document_.get()) : nullptr; }

 private:
  struct Free {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
  };
  std::unique_ptr<xmlDoc, Free> document_;
  std::string fault_;
};

bool named(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
}

/// The first element of that local name among the node's descendants, in document order. A loop,
/// not a recursion: an answer may nest as deep as it is long.
xmlNode* find(xmlNode* top, std::string_view name) {
  xmlNode* node = top->children;
  while (node) {
    if (named(node, name)) return node;
    if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (!node->next) {
      node = node->parent;
      if (node == top) return nullptr;
    }
    node = node->next;
  }
  return nullptr;
}

/// Where the answer stands: the Body of a SOAP envelope, else the root of what came.
xmlNode* bodyOf(xmlNode* root) {
  if (!named(root, "Envelope")) return root;
  for (xmlNode* child = root->children; child; child = child->next) {
    if (named(child, "Body")) return child;
  }
  return nullptr;
}

std::string textOf(xmlNode* node) {
  const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
  return text ? reinterpret_cast<const char*>(text.get()) : "";
}

/// The character data of the element; a service that put its document in as markup gets the
/// markup back as text.
std::string contentOf(xmlNode* element) {
  if (!xmlFirstElementChild(element)) return textOf(element);
  const std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
  for (xmlNode* child = element->children; child; child = child->next) {
    xmlNodeDump(buffer.get(), element->doc, child, 0, 0);
  }
  return {reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
          static_cast<std::size_t>(xmlBufferLength(buffer.get()))};
}

std::string faultOf(xmlNode* fault) {
  // SOAP 1.1 names the text faultstring, SOAP 1.2 Reason.
  for (const std::string_view name : {"faultstring", "Reason"}) {
    if (xmlNode* text = find(fault, name)) return textOf(text);
  }
  return textOf(fault);
}

struct HttpAnswer {
  /// 0 for an answer without a status line.
  int status = 0;
  std::string_view statusLine;
  std::string_view body;
};

HttpAnswer split(std::string_view answer) {
  if (!answer.starts_with("HTTP/")) return {0, {}, answer};
  HttpAnswer parts;
  parts.statusLine = trimmed(answer.substr(0, answer.find('\n')));
  const std::size_t blank = parts.statusLine.find(' ');
  if (blank != kNone) {
    std::from_chars(parts.statusLine.data() + blank + 1,
                    parts.statusLine.data() + parts.statusLine.size(), parts.status);
  }
  for (std::size_t at = answer.find('\n'); at != kNone; at = answer.find('\n', at + 1)) {
    const std::string_view rest = answer.substr(at + 1);
    if (rest.starts_with('\n') || rest.starts_with("\r\n")) {
      parts.body = rest.substr(rest.find('\n') + 1);
      break;
    }
  }
  return parts;
}

/// "HTTP/1.1 404 Not Found" as the service put it.
std::string statusOf(const HttpAnswer& answer) {
  const std::size_t blank = answer.statusLine.find(' ');
  return "the service answered with the HTTP status " +
         std::string(blank == kNone ? answer.statusLine : answer.statusLine.substr(blank + 1));
}

std::string withText(std::string message, std::string_view text) {
  text = trimmed(text);
  if (!text.empty()) message.append(": ").append(WSUtil::excerpt(text));
  return message;
}

}  // namespace

WSUtil::Answer WSUtil::readAnswer(std::string_view httpAnswer, std::string_view operation) {
  if (httpAnswer.empty()) {
    return {"",
            "we had a problem contacting the server which we cannot figure out -- check address of "
            "server"};
  }
  HttpAnswer answer = split(httpAnswer);
  // A parser refuses white space before the XML declaration, which no one can see.
  answer.body.remove_prefix(std::min(answer.body.find_first_not_of(" \t\r\n"), answer.body.size()));
  const bool failed = answer.status != 0 && answer.status != 200;
  const Document document(answer.body);
  if (!document.fault().empty()) {
    if (failed) return {"", withText(statusOf(answer), answer.body)};
    return {"", withText("the answer of the service is not XML (" + document.fault() + ")",
                         answer.body)};
  }

  const std::string returnName = std::string(operation) + "Return";
  xmlNode* body = bodyOf(document.root());
  if (!body) return {"", "the answer of the service has a SOAP envelope without a Body"};
  if (named(body, returnName)) return {contentOf(body), ""};
  if (xmlNode* found = find(body, returnName)) return {contentOf(found), ""};
  xmlNode* fault = named(body, "Fault") ? body : find(body, "Fault");
  if (!fault) fault = find(body, "faultstring");
  if (fault) {
    return {"",
            "There was a communication problem with server, SOAP error message: " + faultOf(fault)};
  }
  if (failed) return {"", withText(statusOf(answer), textOf(body))};
  return {"", "the answer of the service holds no " + returnName + " element"};
}

std::string WSUtil::getQVxL(std::string_view httpAnswer, std::string_view operation) {
  Answer answer = readAnswer(httpAnswer, operation);
  return answer.failure.empty() ? std::move(answer.text) : errorResult(answer.failure);
}

std::string WSUtil::xmlFault(std::string_view document) { return Document(document).fault(); }

std::string WSUtil::excerpt(std::string_view text) {
  constexpr std::size_t kLongest = 200;
  if (text.size() <= kLongest) return std::string(text);
  std::size_t end = kLongest;
  // Not within a character: UTF-8 continues one with bytes 10xxxxxx.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + " ... (" + std::to_string(text.size()) +
         " bytes in all)";
}

}  // namespace qv
