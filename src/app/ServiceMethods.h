#pragma once

// The six service methods. Each works on the record that `qvoptions` points to and delivers its
// answer, or for any failure an error result (see Delivery.h). An ErrorClass leaves a method only
// when not even that could be written.
//
// All but solve need a service location. They send the option text unchanged; without one they send
// a document that holds the current job identifier.

namespace qv {

/// What a local solve does with the record's instance text once it has read it.
enum class InstanceText {
  keep,
  /// Frees it for the solver, in a run that will not need it again.
  release,
};

/// Solves the QViL text, else the nl file, else the MPS file: at the service location if there is
/// one, otherwise locally.
void solve(InstanceText instanceText = InstanceText::keep);

/// Submits the instance as a job and prints whether the service accepted it. Asks for a job
/// identifier first when it needs one.
void send();

/// Asks for a new job identifier, keeps it and prints it.
void getJobID();

/// Ends the job.
void kill();

/// Fetches the result of the job.
void retrieve();

/// Sends the QVpL input to ask for process information.
void knock();

}  // namespace qv
