/*
 * Searches the kNodeKinds table from front to back, where an unknown code throws but an unknown
 * name gives nullopt.
 */
#include "instance/NodeKind.h"

#include "common/ErrorClass.h"
#include "common/Numbers.h"

namespace qv {

const NodeKind& kindOf(NodeCode code) {
  for (const NodeKind& kind : kNodeKinds) {
    if (kind.code == code) return kind;
  }
  throw ErrorClass(makeStringFromInt("no expression node has the code ", static_cast<int>(code)));
}

std::optional<NodeCode> nodeCodeNamed(std::string_view name) {
  for (const NodeKind& kind : kNodeKinds) {
    // Both "squareRoot" and "sqrt" therefore lead to NodeCode::sqrt.
    if (kind.elementName == name || kind.tokenName == name) return kind.code;
  }
  return std::nullopt;
}

}  // namespace qv
