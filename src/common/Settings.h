#pragma once

#include <string_view>

/// Names and locations that go into documents and requests.
namespace qv::settings {

// Chosen when the build is configured: see cmake/Settings.cmake. Both bases end in a slash.
extern const std::string_view kVersion;
extern const std::string_view kNamespace;
extern const std::string_view kServiceNamespace;
extern const std::string_view kSchemaBase;
extern const std::string_view kStylesheetBase;

inline constexpr std::string_view kSchemaVersion = "2.0";
inline constexpr std::string_view kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr std::string_view kXmlSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace qv::settings
