// The answers of a service, read by a real XML parser.

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "agent/HttpHeader.h"
#include "agent/RawXml.h"
#include "agent/WSUtil.h"
#include "common/Text.h"
#include "result/ErrorResult.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
// A text node may hold a document of hundreds of megabytes, which the parser takes only as a huge
// document. That also lifts its guard against the expansion of entities, which no entity needs
// here: a document type declaration, the only place to declare one, ends the parse at its start.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

/// What a parse builds: the tree of the answer, or nothing but the verdict on an inner document,
/// whose tree nobody needs.
enum class Build { tree, verdict };

/// What the parser's callbacks share: the nodes of the tree so far, and why they stopped it.
struct Guard {
  Build build = Build::tree;
  std::size_t nodes = 0;
  std::string fault;
  /// The attributes of the element at hand, as the tree takes them.
  std::vector<const xmlChar*> attributes;
};

Guard& guardOf(void* context) {
  return *static_cast<Guard*>(static_cast<xmlParserCtxt*>(context)->_private);
}

void stop(void* context, std::string fault) {
  guardOf(context).fault = std::move(fault);
  xmlStopParser(static_cast<xmlParserCtxt*>(context));
}

/// Met at "<!DOCTYPE name", before the declarations of its internal subset are parsed, so that no
/// entity is ever declared, let alone expanded. Nor would a service send one: SOAP forbids them.
void refuseDocumentType(void* context, const xmlChar* /*name*/, const xmlChar* /*publicId*/,
                        const xmlChar* /*systemId*/) {
  stop(context, "it has a document type declaration");
}

/// The qualified name, "prefix:name", from the parser's dictionary; null when it has no memory.
const xmlChar* qualified(void* context, const xmlChar* prefix, const xmlChar* localName) {
  if (!prefix) return localName;
  return xmlDictQLookup(static_cast<xmlParserCtxt*>(context)->dict, prefix, localName);
}

/// Counts a node of the tree; false, and the parser stopped, when there are too many. Elements,
/// comments, instructions and CDATA sections are counted; text nodes stand between them, and so
/// are fewer than twice as many.
bool counted(void* context) {
  Guard& guard = guardOf(context);
  if (++guard.nodes <= WSUtil::kMostAnswerNodes) return true;
  stop(context, "it has more than " + std::to_string(WSUtil::kMostAnswerNodes) +
                    " elements, comments, instructions and CDATA sections");
  return false;
}

void countedComment(void* context, const xmlChar* text) {
  if (counted(context)) xmlSAX2Comment(context, text);
}

void countedInstruction(void* context, const xmlChar* target, const xmlChar* data) {
  if (counted(context)) xmlSAX2ProcessingInstruction(context, target, data);
}

void countedCdata(void* context, const xmlChar* text, int length) {
  if (counted(context)) xmlSAX2CDataBlock(context, text, length);
}

/// Builds the tree as the parser does, but only for so many nodes, and with the names as they
/// are written. The parser has checked the namespaces already; the tree's own search for the
/// namespace of a name climbs to the root, for a time that grows with the square of the depth, and
/// what is read from the tree needs none: elements are found by local name, and markup is written
/// with its names and its declarations as they stand.
void startCountedElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                         const xmlChar* /*uri*/, int namespaceCount, const xmlChar** namespaces,
                         int attributeCount, int defaultedCount, const xmlChar** attributes) {
  Guard& guard = guardOf(context);
  if (guard.build == Build::verdict || !counted(context)) return;
  // Five entries for each attribute: local name, prefix, namespace, start and end of the value.
  guard.attributes.assign(attributes, attributes + 5 * static_cast<std::size_t>(attributeCount));
  bool named = true;
  for (std::size_t k = 0; k < guard.attributes.size(); k += 5) {
    guard.attributes[k] = qualified(context, guard.attributes[k + 1], guard.attributes[k]);
    named = named && guard.attributes[k];
    guard.attributes[k + 1] = nullptr;
    guard.attributes[k + 2] = nullptr;
  }
  const xmlChar* name = qualified(context, prefix, localName);
  if (!named || !name) {
    stop(context, "the parser ran out of memory");
    return;
  }
  xmlSAX2StartElementNs(context, name, nullptr, nullptr, namespaceCount, namespaces, attributeCount,
                        defaultedCount, guard.attributes.data());
}

/// Why the parser should not meet the text's markup: its duplicate check takes time that grows
/// with the square of the attributes in a tag, its search for the namespace of a prefix time that
/// grows with the declarations in scope, its stacks and the tree take tens of bytes for each byte
/// of them. Empty when it may.
std::string markupFault(std::string_view text, Build build) {
  const MarkupCount count = countMarkup(text);
  if (count.most > WSUtil::kMostAttributes) {
    return "an element of it has more than " + std::to_string(WSUtil::kMostAttributes) +
           " attributes";
  }
  if (count.mostInScope > WSUtil::kMostNamespacesInScope) {
    return "it has more than " + std::to_string(WSUtil::kMostNamespacesInScope) +
           " namespace declarations in scope at once";
  }
  // The tree bounds the depth of an answer by its nodes; the parser's own stacks take tens of bytes
  // for each level.
  if (build == Build::verdict && count.deepest > WSUtil::kDeepestDocument) {
    return "its elements nest more than " + std::to_string(WSUtil::kDeepestDocument) + " deep";
  }
  if (build == Build::tree && count.total > WSUtil::kMostAnswerAttributes) {
    return "it has more than " + std::to_string(WSUtil::kMostAnswerAttributes) + " attributes";
  }
  return "";
}

/// A parsed document in UTF-8, or the parser's reason for refusing the text. The parser reads a
/// copy of its own; once it is made, the string that holds the text, `holder` if given, is let go,
/// so that the text is not held three times.
class Document {
 public:
  explicit Document(std::string_view text, Build build = Build::tree,
                    std::string* holder = nullptr) {
    if (text.size() > INT_MAX) {
      fault_ = "it is larger than 2 GB";
      return;
    }
    fault_ = markupFault(text, build);
    if (!fault_.empty()) return;
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(xmlNewParserCtxt(),
                                                                            xmlFreeParserCtxt);
    if (!parser) throw std::bad_alloc();
    Guard guard;
    guard.build = build;
    parser->_private = &guard;
    xmlSAXHandler& sax = *parser->sax;
    if (build == Build::verdict) {
      // The parser checks the text whatever the callbacks; without them it builds nothing.
      std::memset(&sax, 0, sizeof sax);
      sax.initialized = XML_SAX2_MAGIC;
    }
    sax.internalSubset = refuseDocumentType;
    if (build == Build::tree) {
      sax.startElementNs = startCountedElement;
      sax.comment = countedComment;
      sax.processingInstruction = countedInstruction;
      sax.cdataBlock = countedCdata;
    }
    xmlCtxtUseOptions(parser.get(), kOptions);

    // An empty view may point nowhere, which the parser takes for a failure to allocate.
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(
        text.empty() ? "" : text.data(), static_cast<int>(text.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer) throw std::bad_alloc();
    xmlParserInputPtr input = xmlNewIOInputStream(parser.get(), buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
      xmlFreeParserInputBuffer(buffer);
      throw std::bad_alloc();
    }
    inputPush(parser.get(), input);
    if (holder) std::string().swap(*holder);  // An assignment would keep its memory.
    xmlParseDocument(parser.get());
    document_.reset(parser->myDoc);
    parser->myDoc = nullptr;

    if (!guard.fault.empty()) {
      fault_ = std::move(guard.fault);
    } else if (!parser->wellFormed || !parser->nsWellFormed) {
      // A namespace-aware reader refuses a prefix that nothing declares, and so does the client.
      fault_ = lastError(parser.get());
    }
    if (!fault_.empty()) document_.reset();
  }

  /// Empty when the text is a document.
  const std::string& fault() const { return fault_; }

  xmlNode* root() const { return document_ ? xmlDocGetRootElement(document_.get()) : nullptr; }

 private:
  static std::string lastError(xmlParserCtxt* parser) {
    const xmlError* error = xmlCtxtGetLastError(parser);
    std::string fault = error && error->message ? std::string(trimmed(error->message)) : "";
    if (fault.empty()) return "it is not XML";
    return fault + ", on line " + std::to_string(error->line);
  }

  struct Free {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
  };
  std::unique_ptr<xmlDoc, Free> document_;
  std::string fault_;
};

/// Whether the node is an element of that local name. The tree names elements as they are written.
bool named(const xmlNode* node, std::string_view name) {
  if (node->type != XML_ELEMENT_NODE) return false;
  std::string_view qualifiedName = reinterpret_cast<const char*>(node->name);
  return qualifiedName.substr(qualifiedName.find(':') + 1) == name;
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
  // A document travels as the one text node of its element, copied here once.
  const xmlNode* only = node->children;
  if (only && !only->next &&
      (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
    return only->content ? reinterpret_cast<const char*>(only->content) : "";
  }
  const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
  return text ? reinterpret_cast<const char*>(text.get()) : "";
}

/// The character data of the element; a service that put its document in as markup gets the
/// markup back as text, each element of it with the namespace declarations in scope where it
/// stood, so that what it means does not depend on the envelope it came in.
std::string contentOf(xmlNode* element) {
  if (!xmlFirstElementChild(element)) return textOf(element);
  const std::unique_ptr<xmlNs*, void (*)(void*)> inScope(xmlGetNsList(element->doc, element),
                                                         xmlFree);
  const std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
  for (xmlNode* child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && inScope) {
      // The innermost declaration of a prefix comes first; one that the child makes itself stays.
      for (xmlNs** ns = inScope.get(); *ns; ++ns) xmlNewNs(child, (*ns)->href, (*ns)->prefix);
    }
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
  std::string_view header;
  std::string_view body;
};

HttpAnswer split(std::string_view answer) {
  if (!answer.starts_with("HTTP/")) return {0, {}, {}, answer};
  HttpAnswer parts;
  parts.statusLine = trimmed(answer.substr(0, answer.find('\n')));
  parts.status = httpStatus(parts.statusLine);
  const std::size_t header = headerLength(answer);
  parts.header = answer.substr(0, header);
  if (header > 0) parts.body = answer.substr(header);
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

/// Makes the XML declaration at the start of a text in UTF-8, if it names another encoding, say so.
void declareUtf8(std::string& text) {
  if (const auto encoding = declaredEncoding(text)) {
    if (!isUtf8(std::string_view(text).substr(encoding->at, encoding->length))) {
      text.replace(encoding->at, encoding->length, "UTF-8");
    }
  }
}

}  // namespace

WSUtil::Answer WSUtil::readAnswer(std::string httpAnswer, std::string_view operation) {
  if (httpAnswer.empty()) {
    return {"",
            "we had a problem contacting the server which we cannot figure out -- check address of "
            "server"};
  }
  HttpAnswer answer = split(httpAnswer);
  const bool failed = answer.status != 0 && answer.status != 200;
  const std::string status = failed ? statusOf(answer) : "";
  // `quoted` is what withText makes of the answer's body.
  const auto refused = [&](const std::string& fault, const std::string& quoted) {
    if (failed) return Answer{"", status + quoted};
    return Answer{"", "the answer of the service is not XML (" + fault + ")" + quoted};
  };

  // What is counted before the parse must be the markup that the parser reads, so an answer in
  // another encoding is read in UTF-8.
  const auto type = headerField(answer.header, "content-type");
  const std::string encoding = encodingOf(answer.body, type ? charsetOf(*type) : "");
  std::string decoded;
  std::string* holder = &httpAnswer;
  if (!isUtf8(encoding)) {
    Decoded utf8 = decodedToUtf8(answer.body, encoding);
    if (!utf8.fault.empty()) return refused(utf8.fault, withText("", answer.body));
    decoded = std::move(utf8.text);
    std::string().swap(httpAnswer);
    declareUtf8(decoded);
    answer.body = decoded;
    holder = &decoded;
  }
  // A parser refuses white space before the XML declaration, which no one can see.
  answer.body.remove_prefix(std::min(answer.body.find_first_not_of(" \t\r\n"), answer.body.size()));
  // What a failure quotes, taken before the parser lets the answer go.
  const std::string quoted = withText("", answer.body);
  const Document document(answer.body, Build::tree, holder);
  if (!document.fault().empty()) return refused(document.fault(), quoted);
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
  if (failed) return {"", withText(status, textOf(body))};
  return {"", "the answer of the service holds no " + returnName + " element"};
}

std::string WSUtil::getQVxL(std::string_view httpAnswer, std::string_view operation) {
  Answer answer = readAnswer(std::string(httpAnswer), operation);
  return answer.failure.empty() ? std::move(answer.text) : errorResult(answer.failure);
}

std::string WSUtil::xmlFault(std::string_view document) {
  return Document(document, Build::verdict).fault();
}

std::string WSUtil::takeDocument(std::string& text) {
  text.erase(0, text.find_first_not_of(" \t\n\r"));
  // The envelope's parser decoded the characters, which are UTF-8 now whatever the service
  // declared, and a declaration of another encoding would make them read as other characters.
  declareUtf8(text);
  return xmlFault(text);
}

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
