#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The header of an HTTP answer, as the exchange and the reader of answers look at it.

namespace qv {

/// The length of the header at the start of the bytes, up to and including its empty line; 0
/// while it has not arrived whole. Lines may end in CR LF or in a bare line feed.
std::size_t headerLength(std::string_view bytes);

/// The status code of the header's status line, 0 when it has none.
int httpStatus(std::string_view header);

/// The value of a header field, less white space; nothing when the header has none.
std::optional<std::string> headerField(std::string_view header, std::string_view name);

/// The charset parameter of a Content-Type value, without quotes; empty when it has none.
std::string charsetOf(std::string_view contentType);

}  // namespace qv
