/*
 * Compares and randomly fills the general options: service, job, login and the optional parts. The
 * location and the contact are handled by methods of their own, and random filling lets the
 * density decide which texts and parts are set.
 */
#include "option/GeneralOption.h"

namespace qv {
namespace {

constexpr const char* kRandomAddress = "http://www.example.org";

}  // namespace

bool InstanceLocationOption::IsEqual(const InstanceLocationOption& that) const {
  return locationType == that.locationType && value == that.value;
}

bool InstanceLocationOption::setRandom(double density, bool conformant) {
  if (drawWithDensity(density)) value = kRandomAddress;
  // Address and type are drawn separately, so one may be set while the other keeps its default. Of
  // the three words, "global" lies outside InstanceLocationType.
  if (drawWithDensity(density)) locationType = drawWord(conformant, "local", "ftp", "global");
  return true;
}

bool ContactOption::IsEqual(const ContactOption& that) const {
  return transportType == that.transportType && value == that.value;
}

bool ContactOption::setRandom(double density, bool conformant) {
  if (drawWithDensity(density)) value = kRandomAddress;
  // Here "nlp" is the word that ContactTransportType does not list.
  if (drawWithDensity(density)) transportType = drawWord(conformant, "qvp", "ftp", "nlp");
  return true;
}

bool GeneralOption::IsEqual(const GeneralOption& that) const {
  using T = GeneralOption;
  // All eleven members are listed; one added to the struct is ignored until it is listed too.
  return equalMembers(*this, that, &T::serviceURI, &T::serviceName, &T::instanceName, &T::jobID,
                      &T::solverToInvoke, &T::license, &T::userName, &T::password,
                      &T::instanceLocation, &T::contact, &T::otherOptions);
}

bool GeneralOption::setRandom(double density, bool conformant) {
  fillTexts(density, serviceURI, serviceName, instanceName, jobID, solverToInvoke, license,
            userName, password);
  fillParts(density, conformant, instanceLocation, contact, otherOptions);
  return true;
}

}  // namespace qv
