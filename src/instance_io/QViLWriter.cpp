/*
 * Writes an instance as text in one pass through a single XmlWriter: writeQViL puts down the
 * declaration, the root and the header, and DataWriter then appends the data sections in a fixed
 * order. Neighbouring list entries that are alike share one element with a mult count, and so do
 * runs of numbers in the matrix arrays unless Base64 is chosen. Many attributes are left out when
 * they equal a default, so the omitted values here must agree with what the reader assumes.
 */
#include "instance_io/QViLWriter.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/Base64.h"
#include "common/GeneralWriters.h"
#include "common/Model.h"
#include "common/XmlWriter.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

// Entries that are alike are written as one element. A NaN is like nothing.

bool alike(const Variable& a, const Variable& b) {
  return a.name == b.name && a.type == b.type && a.lb == b.lb && a.ub == b.ub;
}

bool alike(const Constraint& a, const Constraint& b) {
  return a.name == b.name && a.constant == b.constant && a.lb == b.lb && a.ub == b.ub;
}

bool alike(const Objective& a, const Objective& b) {
  // The coefficients are compared in their stored order, so the same pairs in another order are
  // not alike.
  const auto same = [](ObjCoef x, ObjCoef y) { return x.idx == y.idx && x.value == y.value; };
  return a.name == b.name && a.maxOrMin == b.maxOrMin && a.constant == b.constant &&
         a.weight == b.weight && a.numberOfObjCoef == b.numberOfObjCoef &&
         std::equal(a.coef.begin(), a.coef.end(), b.coef.begin(), b.coef.end(), same);
}

/// The entries that one el element stands for.
struct ElRun {
  // A run holds mult entries, each incr above the one before; the defaults describe a single
  // entry.
  int mult = 1;
  int incr = 0;
};

/// Two equal values make a run.
ElRun leadingRun(std::span<const double> values) {
  // The search begins at the second value, so the span must not be empty. 5, 5, 5, 2 gives a mult
  // of 3, and a leading NaN, which differs even from itself, a mult of 1.
  const auto differs = [&](double value) { return value != values[0]; };
  return {
      static_cast<int>(std::find_if(values.begin() + 1, values.end(), differs) - values.begin())};
}

/// Two entries make a run when the step is 1; any other step, 0 too, takes three.
ElRun leadingRun(std::span<const int> values) {
  if (values.size() < 2) return {};
  // Taken as long long, since the difference of two ints may not fit an int.
  const long long step = 0LL + values[1] - values[0];
  const auto last =
      std::adjacent_find(values.begin(), values.end(), [&](int a, int b) { return a + step != b; });
  // The search stops at the first entry of the pair that breaks the step, and that entry still
  // belongs to the run: 3, 5, 7, 8 stops at position 2 and gives a mult of 3.
  const int mult = last == values.end() ? sizeOf(values) : last - values.begin() + 1;
  // The cast loses nothing: with three evenly spaced ints the step between them fits an int, and
  // otherwise the step is 1.
  return mult >= 3 || step == 1 ? ElRun{mult, static_cast<int>(step)} : ElRun{};
}

/// Writes the parts of an instance's data.
class DataWriter {
 public:
  DataWriter(XmlWriter& xml, bool writeBase64) : xml_(xml), writeBase64_(writeBase64) {}

  void write(const InstanceData& data) {
    xml_.start("instanceData").lineBreak();
    if (const auto& list = data.variables) {
      writeList("variables", "numberOfVariables", list->numberOfVariables, list->var);
    }
    if (const auto& list = data.objectives) {
      writeList("objectives", "numberOfObjectives", list->numberOfObjectives, list->obj);
    }
    if (const auto& list = data.constraints) {
      writeList("constraints", "numberOfConstraints", list->numberOfConstraints, list->con);
    }
    if (data.linearConstraintCoefficients) writeMatrix(data);
    if (data.quadraticCoefficients) writeTerms(*data.quadraticCoefficients);
    if (data.nonlinearExpressions) writeExpressions(*data.nonlinearExpressions);
    xml_.end("instanceData").lineBreak();
  }

 private:
  template <class Number>
  void attributeUnless(Number omitted, std::string_view name, Number value) {
    if (value != omitted) xml_.attribute(name, value);
  }

  /// The quadratic and nonlinear elements have two blanks before each attribute.
  template <class Number>
  XmlWriter& spacedAttribute(std::string_view name, Number value) {
    return xml_.raw(" ").attribute(name, value);
  }

  template <class Entry>
  void writeList(std::string_view name, std::string_view countName, int count,
                 const std::vector<std::optional<Entry>>& entries) {
    if (count <= 0) return;
    xml_.open(name).attribute(countName, count).close().lineBreak();
    for (auto first = entries.begin(); first != entries.end();) {
      // An empty first ends its own run at once, so holes are passed over one by one; a hole also
      // ends the run before it.
      const auto next = std::find_if(first + 1, entries.end(), [&](const auto& entry) {
        return !*first || !entry || !alike(**first, *entry);
      });
      if (*first) writeEntry(**first, next - first);
      first = next;
    }
    xml_.end(name).lineBreak();
  }

  void writeEntry(const Variable& variable, int mult) {
    xml_.open("var").attributeUnlessEmpty("name", variable.name);
    // The view is given a length of 1 because a lone char has no terminating zero.
    if (variable.type != 'C') xml_.attribute("type", std::string_view(&variable.type, 1));
    attributeUnless(0.0, "lb", variable.lb);
    // Without the attribute, a binary variable would be read back with the upper bound 1.
    if (variable.ub != QVDBL_MAX || variable.type == 'B') xml_.attribute("ub", variable.ub);
    attributeUnless(1, "mult", mult);
    xml_.closeEmpty().lineBreak();
  }

  // The coef elements are written once for the whole run, which holds because alike has compared
  // them as well.
  void writeEntry(const Objective& objective, int mult) {
    xml_.open("obj").attributeUnlessEmpty("maxOrMin", objective.maxOrMin);
    attributeUnless(0.0, "constant", objective.constant);
    attributeUnless(1.0, "weight", objective.weight);
    xml_.attributeUnlessEmpty("name", objective.name);
    xml_.attribute("numberOfObjCoef", objective.numberOfObjCoef);
    attributeUnless(1, "mult", mult);
    xml_.close().lineBreak();
    for (const ObjCoef& coef : objective.coef) {
      if (coef.idx < 0) continue;
      xml_.open("coef").attribute("idx", coef.idx).close();
      xml_.content(coef.value).end("coef").lineBreak();
    }
    xml_.end("obj").lineBreak();
  }

  void writeEntry(const Constraint& constraint, int mult) {
    xml_.open("con").attributeUnlessEmpty("name", constraint.name);
    attributeUnless(0.0, "constant", constraint.constant);
    attributeUnless(-QVDBL_MAX, "lb", constraint.lb);
    attributeUnless(QVDBL_MAX, "ub", constraint.ub);
    attributeUnless(1, "mult", mult);
    xml_.closeEmpty().lineBreak();
  }

  void writeMatrix(const InstanceData& data) {
    const LinearConstraintCoefficients& matrix = *data.linearConstraintCoefficients;
    const int count = matrix.numberOfValues;
    if (count <= 0) return;
    xml_.open("linearConstraintCoefficients")
        .attribute("numberOfValues", count)
        .close()
        .lineBreak();
    // Row indexes mean that the matrix is stored by columns; without them it is taken as stored by
    // rows. The lines counted below are the variables in the first case and the constraints in the
    // second.
    const bool columnMajor = !matrix.rowIdx.el.empty();
    const Array<int>& indexes = columnMajor ? matrix.rowIdx.el : matrix.colIdx.el;
    if (!indexes.empty()) {
      const int lines = columnMajor
                            ? valueOr(reach(data.variables, &Variables::numberOfVariables))
                            : valueOr(reach(data.constraints, &Constraints::numberOfConstraints));
      // Each line has its start, and one more entry marks the end of the last: 3 columns take 4
      // entries.
      if (!matrix.start.el.empty()) writeArray("start", matrix.start.el, lines > 0 ? lines + 1 : 0);
      writeArray(columnMajor ? "rowIdx" : "colIdx", indexes, count);
    }
    writeArray("value", matrix.value.el, count);
    xml_.end("linearConstraintCoefficients").lineBreak();
  }

  template <class T>
  void writeArray(std::string_view name, const Array<T>& array, int count) {
    // Only what both the count and the array cover is written, so spare entries are dropped and a
    // short array is not read past its end.
    std::span<const T> values(array.data(), std::min(count, sizeOf(array)));
    xml_.start(name).lineBreak();
    if (!writeBase64_) {
      writeRuns(values);
    } else if (!values.empty()) {
      xml_.open("base64BinaryData").attribute("sizeOf", static_cast<int>(sizeof(T))).raw("  >");
      xml_.raw(Base64::encodeArray(values)).end("base64BinaryData").lineBreak();
    }
    xml_.end(name).lineBreak();
  }

  template <class T>
  void writeRuns(std::span<const T> values) {
    while (!values.empty()) {
      // A run has a mult of at least 1, so the span shrinks and the loop ends. The ints 0, 2, 4,
      // 4, 4 become one element for 0 with mult 3 and incr 2, then two plain elements for 4, as
      // two equal ints make no run.
      const ElRun run = leadingRun(values);
      xml_.open("el");
      attributeUnless(1, "mult", run.mult);
      attributeUnless(0, "incr", run.incr);
      xml_.close().content(values[0]).end("el").lineBreak();
      values = values.subspan(run.mult);
    }
  }

  void writeTerms(const QuadraticCoefficients& terms) {
    if (terms.numberOfQuadraticTerms <= 0) return;
    xml_.open("quadraticCoefficients");
    spacedAttribute("numberOfQuadraticTerms", terms.numberOfQuadraticTerms).raw(" >").lineBreak();
    for (const QuadraticTerm& term : terms.qTerm) {
      xml_.open("qTerm");
      spacedAttribute("idx", term.idx);
      spacedAttribute("idxOne", term.idxOne);
      spacedAttribute("idxTwo", term.idxTwo);
      if (term.coef != 0) spacedAttribute("coef", term.coef);
      xml_.closeEmpty().lineBreak();
    }
    xml_.end("quadraticCoefficients").lineBreak();
  }

  void writeExpressions(const NonlinearExpressions& expressions) {
    const int count = expressions.numberOfNonlinearExpressions;
    if (count <= 0) return;
    xml_.open("nonlinearExpressions");
    spacedAttribute("numberOfNonlinearExpressions", count).raw(" >").lineBreak();
    for (const Nl& nl : expressions.nl) {
      xml_.open("nl");
      spacedAttribute("idx", nl.idx).close();
      // An entry without a tree keeps its nl element, with nothing inside.
      if (nl.expressionTree && nl.expressionTree->root) {
        nl.expressionTree->root->writeNonlinearExpression(xml_);
      }
      xml_.end("nl").lineBreak();
    }
    xml_.end("nonlinearExpressions").lineBreak();
  }

  // Borrowed from writeQViL, which goes on writing to it after the data.
  XmlWriter& xml_;
  bool writeBase64_;
};

}  // namespace

std::string QViLWriter::writeQViL(const QVInstance* instance) const {
  if (!instance) return {};
  XmlWriter xml(whiteSpace);
  xml.raw(kXmlDeclaration).lineBreak().startRoot("QViL").lineBreak();
  xml.start("instanceHeader").lineBreak();
  // Without a header the element is still written, but empty.
  if (instance->instanceHeader)
    xml.raw(writeGeneralFileHeader(*instance->instanceHeader, whiteSpace));
  xml.end("instanceHeader").lineBreak();
  DataWriter(xml, writeBase64).write(instance->instanceData);
  return xml.end("qvil").lineBreak().raw("\n").take();
}

}  // namespace qv
