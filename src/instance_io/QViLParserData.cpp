/*
 * Ties the scanner and the parser's heap blocks to one object, whose destruction frees whatever an
 * abandoned parse leaves behind.
 */
#include "instance_io/QViLParserData.h"

#include "instance_io/QViLScanner.lex.h"

namespace qv {
namespace {

yyscan_t newScanner() {
  yyscan_t scanner = nullptr;
  qvillex_init(&scanner);
  return scanner;
}

}  // namespace

QViLParserData::QViLParserData(QVInstance& instance)
    : scanner(newScanner(), qvillex_destroy),
      checks(scanner.get(), instance.instanceData),
      quadratic(checks, *instance.instanceData.quadraticCoefficients),
      nonlinear(checks, *instance.instanceData.nonlinearExpressions),
      timeDomain(checks, instance.instanceData) {
  // The scanner keeps this address, so the object must stay where it was built.
  qvilset_extra(this, scanner.get());
}

void* QViLParserData::allocate(std::size_t size) {
  return blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
}

void QViLParserData::release(void* block) {
  // An address that is not in the list changes nothing.
  std::erase_if(blocks_, [&](const auto& owned) { return owned.get() == block; });
}

}  // namespace qv
