#pragma once

#include <memory>
#include <string>

#include "app/OptionRecord.h"

// Reading, converting and printing the instance that the option record names. Failures of the
// reader and the converters pass through as ErrorClass.

namespace qv {

class QVInstance;

std::shared_ptr<QVInstance> instanceFromQViL(const std::string& text);
/// The AMPL library reads the file in a process of its own, whatever it does there; the instance
/// comes back as QViL. A library that ends that process becomes an ErrorClass that names the file.
std::shared_ptr<QVInstance> instanceFromNl(const std::string& fileName);
std::shared_ptr<QVInstance> instanceFromMps(const std::string& fileName);

/// Throws when the AMPL library cannot read the nl file; it reads it as instanceFromNl does.
void requireReadableNl(const std::string& fileName);

/// Converts the nl file in this process, for a process of its own that the library may end.
std::shared_ptr<QVInstance> instanceFromNlHere(const std::string& fileName);

/// Whether the record holds the text of an instance in any format. An nl or MPS file named on the
/// command line is not read into the record, so it counts only once it is converted.
bool hasInstanceText(const qvOptionsStruc& record);

/// Prints the whole instance.
void doPrintModel(const qvOptionsStruc& record);

/// Prints the constraint or objective that `printRow` numbers.
void doPrintRow(const qvOptionsStruc& record);

/// Prints the instance if `printModel` is set, otherwise the row if one is named.
void printAsRequested(const qvOptionsStruc& record);

/// Convert the file that `qvoptions` names into its `instanceText`. A failure is printed before it
/// is thrown, and a GAMS file always fails.
void getQViLFromMps();
void getQViLFromNl();
void getQViLFromGams();

}  // namespace qv
