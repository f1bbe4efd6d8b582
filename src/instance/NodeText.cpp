/*
 * Writes expression nodes as short tokens and as XML elements. Both take their names from the
 * kNodeKinds table, and variables add their index and coefficient. The XML of a whole subtree
 * comes from a traversal that opens an element before the first child and ends it after the last.
 */
#include <array>
#include <charconv>

#include "common/XmlWriter.h"
#include "instance/QVnLNode.h"
#include "instance/Traversal.h"

namespace qv {
namespace {

/// What follows the name or code in a token: "[2]", or for a variable "[0]:3:2.5:real:".
std::string tokenDetails(const QVnLNode& node) {
  std::string text = "[" + std::to_string(node.numberOfChildren()) + "]";
  if (const QVnLNodeVariable* variable = asVariable(node)) {
    std::array<char, 32> coef;
    // Six significant digits are kept, so 0.123456789 is written as 0.123457, and 32 characters
    // are ample for that.
    char* end =
        std::to_chars(coef.begin(), coef.end(), variable->coef, std::chars_format::general, 6).ptr;
    text += ":" + std::to_string(variable->idx) + ":" + std::string(coef.data(), end) + ":real:";
  }
  return text;
}

void writeStartTag(XmlWriter& xml, const QVnLNode& node) {
  xml.open(kindOf(node.nodeCode).elementName);
  if (const QVnLNodeVariable* variable = asVariable(node)) {
    xml.raw(" ").attribute("idx", variable->idx).raw(" ").attribute("coef", variable->coef);
  } else if (const QVnLNodeNumber* number = asNumber(node)) {
    xml.raw(" ").attribute("value", number->value).attribute("type", number->type());
    if (!number->id().empty()) xml.raw(" ").attribute("id", number->id());
  }
  node.children.empty() ? xml.closeEmpty() : xml.close();
}

}  // namespace

std::string QVnLNode::getTokenName() const {
  const std::string name(kindOf(nodeCode).tokenName);
  return nodeCode == NodeCode::variable ? name + tokenDetails(*this) : name;
}

std::string QVnLNode::getTokenNumber() const {
  const std::string code = std::to_string(static_cast<int>(nodeCode));
  // Kinds that cannot have children are just their code, such as 5003, while a sum of three gives
  // "1002[3]".
  return arity() == 0 ? code : code + tokenDetails(*this);
}

std::string QVnLNode::getNonlinearExpressionInXML() const {
  XmlWriter xml;
  writeNonlinearExpression(xml);
  return xml.take();
}

void QVnLNode::writeNonlinearExpression(XmlWriter& xml) const {
  traverse(*this, [&](const QVnLNode& node, unsigned done) {
    // This test must come first: a childless node also has done equal to its child count, but its
    // start tag has already closed the element.
    if (done == 0) {
      writeStartTag(xml, node);
    } else if (done == node.numberOfChildren()) {
      xml.end(kindOf(node.nodeCode).elementName);
    }
    return node.childOrEnd(done);
  });
}

}  // namespace qv
