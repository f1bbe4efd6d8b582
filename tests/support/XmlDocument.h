#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

/// A document as a real XML parser (libxml2) sees it.
class XmlDocument {
 public:
  explicit XmlDocument(std::string_view text);

  bool wellFormed() const { return document_ != nullptr; }

  /// The decoded texts of the nodes that an XPath selects, such as "//solution/status/@type".
  /// Elements are named without their namespace.
  std::vector<std::string> texts(const std::string& xpath) const;

  /// The text of the first such node, or "(none)".
  std::string text(const std::string& xpath) const;

 private:
  std::shared_ptr<void> document_;
};

}  // namespace qv::test
