#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/Numbers.h"
#include "common/XmlText.h"

namespace qv {

inline constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

/// The value of xsi:schemaLocation for a format: "QViL", "QVoL" or "QVrL".
std::string schemaLocation(std::string_view format);

/// Builds a document in one growing string. The formats fix every blank and line break, so nothing
/// is written that is not asked for:
///
///     xml.open("var").attribute("idx", 3).close().content(2.5).end("var").lineBreak();
///
/// Values are ints, doubles or stored texts; only stored texts are escaped.
class XmlWriter {
 public:
  explicit XmlWriter(bool lineBreaks = false) : lineBreaks_(lineBreaks) {}

  /// Makes room for that many more bytes, so that a large document is not copied as it grows.
  void reserve(std::size_t bytes) { xml_.reserve(xml_.size() + bytes); }

  /// Markup, exactly as given.
  XmlWriter& raw(std::string_view markup) {
    xml_ += markup;
    return *this;
  }

  /// A line feed, if this writer was made with line breaks.
  XmlWriter& lineBreak() { return lineBreaks_ ? raw("\n") : *this; }

  XmlWriter& open(std::string_view name) { return raw("<").raw(name); }
  XmlWriter& close() { return raw(">"); }
  XmlWriter& closeEmpty() { return raw("/>"); }
  XmlWriter& start(std::string_view name) { return open(name).close(); }
  XmlWriter& end(std::string_view name) { return raw("</").raw(name).close(); }

  template <class Value>
  XmlWriter& content(const Value& value) {
    if constexpr (kIsNumber<Value>) {
      appendNumber(xml_, value);
    } else {
      appendElementText(xml_, value);
    }
    return *this;
  }

  /// Start tag, content and end tag.
  template <class Value>
  XmlWriter& element(std::string_view name, const Value& value) {
    return start(name).content(value).end(name);
  }

  /// A blank and the attribute; a text stands in the quotes that writeStringData would choose.
  template <class Value>
  XmlWriter& attribute(std::string_view name, const Value& value) {
    if constexpr (kIsNumber<Value>) {
      return raw(" ").raw(name).raw("=\"").content(value).raw("\"");
    } else {
      return textAttribute(name, value, quoteFor(value));
    }
  }

  /// A blank and the attribute, in double quotes whatever the text holds.
  XmlWriter& doubleQuotedAttribute(std::string_view name, std::string_view text) {
    return textAttribute(name, text, '"');
  }

  XmlWriter& attributeUnlessEmpty(std::string_view name, std::string_view text) {
    return text.empty() ? *this : attribute(name, text);
  }

  /// The processing instruction that names the stylesheet of a format, such as "QVrL".
  XmlWriter& stylesheet(std::string_view format);

  /// The start tag of the root element of a format, with its namespace and schema location.
  XmlWriter& startRoot(std::string_view format);

  /// Hands over what was written.
  std::string take() { return std::exchange(xml_, {}); }

 private:
  template <class Value>
  static constexpr bool kIsNumber = std::is_same_v<Value, int> || std::is_same_v<Value, double>;

  XmlWriter& textAttribute(std::string_view name, std::string_view text, char quote);

  std::string xml_;
  bool lineBreaks_;
};

}  // namespace qv
