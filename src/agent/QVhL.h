#pragma once

#include <string>
#include <string_view>

namespace qv {

/// The operations of a solver service. Documents go in and come out as text.
///
/// Each call is one exchange. It throws ErrorClass when the exchange fails; when the service gives
/// no proper answer, the result is a QVrL error document.
class QVhL {
 public:
  virtual ~QVhL() = default;

  /// Solves the instance and returns the QVrL result.
  virtual std::string solve(std::string_view instanceText, std::string_view optionText) = 0;

  /// A new job identifier. The option text may be empty.
  virtual std::string getJobID(std::string_view optionText) = 0;

  /// Submits a job without waiting for its result. True when the service accepted it; a service
  /// that answers neither yes nor no makes it throw an ErrorClass that says why.
  virtual bool send(std::string_view instanceText, std::string_view optionText) = 0;

  /// Ends the job that the options name and returns a QVpL document.
  virtual std::string kill(std::string_view optionText) = 0;

  /// The QVrL result of the job that the options name.
  virtual std::string retrieve(std::string_view optionText) = 0;

  /// Answers a QVpL request for process information with a QVpL document.
  virtual std::string knock(std::string_view processText, std::string_view optionText) = 0;
};

}  // namespace qv
