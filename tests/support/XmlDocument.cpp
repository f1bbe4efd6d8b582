/*
 * Parses text with libxml2 into a tree without element namespaces and answers XPath queries on it
 * with strings. A failed parse leaves no document, and queries then find nothing. What a query
 * allocates is freed when it returns, so only the tree lives on with the object and its copies.
 */
#include "support/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

namespace qv::test {
namespace {

void dropNamespaces(xmlNode* node) {
  for (; node; node = xmlNextElementSibling(node)) {
    // An XPath name without a prefix matches only elements in no namespace.
    node->ns = nullptr;
    dropNamespaces(xmlFirstElementChild(node));
  }
}

}  // namespace

XmlDocument::XmlDocument(std::string_view text) {
  xmlDoc* document =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                    XML_PARSE_HUGE | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) return;
  document_ = std::shared_ptr<xmlDoc>(document, xmlFreeDoc);
  dropNamespaces(xmlDocGetRootElement(document));
}

std::vector<std::string> XmlDocument::texts(const std::string& xpath) const {
  if (!wellFormed()) return {};
  const std::shared_ptr<xmlXPathContext> context(
      xmlXPathNewContext(static_cast<xmlDoc*>(document_.get())), xmlXPathFreeContext);
  const std::shared_ptr<xmlXPathObject> selected(
      xmlXPathEval(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()),
      xmlXPathFreeObject);

  std::vector<std::string> texts;
  // An invalid expression gives no result, and one that yields a number or string has no node set;
  // both end as an empty list.
  const xmlNodeSet* nodes = selected ? selected->nodesetval : nullptr;
  for (int k = 0; nodes && k < nodes->nodeNr; ++k) {
    const std::shared_ptr<xmlChar> content(xmlNodeGetContent(nodes->nodeTab[k]), xmlFree);
    texts.emplace_back(reinterpret_cast<const char*>(content.get()));
  }
  return texts;
}

std::string XmlDocument::text(const std::string& xpath) const {
  const std::vector<std::string> all = texts(xpath);
  return all.empty() ? "(none)" : all.front();
}

}  // namespace qv::test
