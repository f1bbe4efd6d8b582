#pragma once

#include <string_view>

// Where results and answers go: to the file that `qvoptions` names, else to standard output.

namespace qv {

/// Whether the browser, if there is one, is started on the result file.
enum class Browser { start, skip };

/// Delivers a QVrL document. One that cannot be written to its file is printed instead, and the
/// reason is thrown.
void deliverResult(std::string_view document, Browser browser);

/// Delivers the exception that is being handled as an error result. When that cannot be written it
/// is printed, and the reason is thrown.
void deliverFailure(Browser browser);

/// Delivers a QVpL document, like a result.
void deliverProcessOutput(std::string_view document);

}  // namespace qv
