#pragma once

#include <string_view>

// Where results and answers go: to the file that `qvoptions` names, else to standard output.

namespace qv {

struct qvOptionsStruc;

/// Whether the browser, if there is one, is started on the result file.
enum class Browser { start, skip };

/// Delivers a QVrL document. One that cannot be written to its file is printed instead, and the
/// reason is thrown. When standard output cannot take it either, or was to be its only copy and
/// cannot, the reasons are thrown as an ErrorClass that deliverFailure passes on.
void deliverResult(std::string_view document, Browser browser);

/// Delivers the exception that is being handled as an error result. When that cannot be written it
/// is printed, and the reason is thrown. The error result of a document that is held nowhere is
/// delivered, and then that failure is thrown on: the run has failed.
void deliverFailure(Browser browser);

/// Throws when a file that the record names for a result or an answer is a file that the run reads,
/// by whatever name: writing it would lose that file. Delivery refuses such a file too, and prints
/// the document instead.
void requireResultFilesApart(const qvOptionsStruc& record);

/// Delivers a QVpL document, like a result.
void deliverProcessOutput(std::string_view document);

/// At the end of a run: throws the reason when standard output, which took a document, cannot
/// write out all that it took.
void finishStandardOutput();

}  // namespace qv
