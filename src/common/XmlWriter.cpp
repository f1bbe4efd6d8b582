/*
 * Writes the parts of a document head that depend on its format, from the configured bases and the
 * format name. Names go out as given, while attribute texts pass through appendAttributeValue.
 */
#include "common/XmlWriter.h"

#include "common/Settings.h"
#include "common/Text.h"

namespace qv {

std::string schemaLocation(std::string_view format) {
  // The value is a pair, the namespace and the place of its schema, parted by a blank. For "QVrL"
  // the place ends in "2.0/QVrL.xsd".
  std::string location(settings::kNamespace);
  location.append(" ").append(settings::kSchemaBase).append(settings::kSchemaVersion);
  return location.append("/").append(format).append(".xsd");
}

XmlWriter& XmlWriter::stylesheet(std::string_view format) {
  const std::string href = std::string(settings::kStylesheetBase).append(format).append(".xslt");
  return raw("<?xml-stylesheet").attribute("type", "text/xsl").attribute("href", href).raw("?>");
}

XmlWriter& XmlWriter::startRoot(std::string_view format) {
  // Only the element name is put in lower case, "qvrl" for "QVrL"; the schema location keeps the
  // case of the format.
  return open(toLower(std::string(format)))
      .attribute("xmlns", settings::kNamespace)
      .raw("  ")
      .attribute("xmlns:xsi", settings::kXmlSchemaInstanceNamespace)
      .attribute("xsi:schemaLocation", schemaLocation(format))
      .raw(" >");
}

XmlWriter& XmlWriter::textAttribute(std::string_view name, std::string_view text, char quote) {
  raw(" ").raw(name).raw("=");
  appendAttributeValue(xml_, text, quote);
  return *this;
}

}  // namespace qv
