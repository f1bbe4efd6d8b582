/*
 * Supplies documents for tests of reading and writing, and checks that an instance survives both.
 * dump turns an instance into text, one line per entry or array, and expectRoundTrip compares the
 * dumps of the original and of the copy read back. The dump leaves out the header, the objective
 * weights and the time domain, so a difference there does not show in it.
 */
#include "Fixtures.h"

#include "instance/Traversal.h"
#include "instance_io/QViLReader.h"
#include "instance_io/QViLWriter.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {

std::string documentOf(std::string_view data) {
  return "<qvil><instanceData>" + std::string(data) + "</instanceData></qvil>";
}

// The declared counts hold once mult is applied: 1 + 2 + 1 variables, 2 + 1 objectives, 1 + 2
// constraints. With incr, the starts become 0, 3, 4, 6, 6, one more than the variables, and the
// values 9, 1, 1.5, 2, -4, 1e-300, six as declared. The stages divide the variables into 3 and 0,
// then 1 and 2. A change to one entry has to keep these sums.
const std::string kFullDocument = R"(<?xml version="1.0"?>
<!-- before the root -->
<qvil xmlns="urn:any">
<instanceHeader><name>two
lines</name><source/><description >a &amp; &lt;b></description ><licence></licence></instanceHeader>
<instanceData>
<variables numberOfVariables = ' +4 '>
  <var name=" x " lb="-infinity" ub="1e999"></var><varname='a"b'type="Binary"mult="2"/>
  <var type="B" ub="INF"/>
</variables>
<objectives numberOfObjectives="3">
  <obj maxOrMin="max" constant="-2.5" weight="3" name="o" numberOfObjCoef="2" mult="2">
    <coef idx="3"> .1 </coef><coef idx="0"></coef>
  </obj>
  <obj/>
</objectives>
<constraints numberOfConstraints="3"><con lb="" ub="NaN" constant="7"/><con mult="2"/></constraints>
<linearConstraintCoefficients numberOfValues="6">
  <start><el>0</el><el mult="2" incr="1">3</el><el mult="2">6</el></start>
  <rowIdx><base64BinaryData sizeOf="4">AgAAAAEAAAAAAAAAAQAAAAAAAAACAAAA</base64BinaryData></rowIdx>
  <value><el>9</el><el incr=".5" mult="3">1</el><el>-4</el><el>1e-300</el></value>
</linearConstraintCoefficients>
<!-- a -- b --><?and this?>
<quadraticCoefficients numberOfQuadraticTerms="2">
  <qTerm idxTwo='3' coef="12345678901" idx = "-3" idxOne="0"/>
  <qTerm idx="2" idxOne="1" idxTwo="1"></qTerm>
</quadraticCoefficients>
<nonlinearExpressions numberOfNonlinearExpressions="3">
  <nl idx="-1"><sum>
    <plus><E/><PI></PI></plus><minus><number/><number id='a b' type="" value=" -1.5E+2 "/></minus>
    <times><variable idx="1"/><variable coef="2" idx="3"><variable idx="0"></variable></variable></times>
    <divide><negate><E></E></negate><square><PI/></square></divide>
    <power><squareRoot><E/></squareRoot><sqrt><PI/></sqrt></power>
    <product><ln><exp><sin><cos><erf><number value="-INF"></number></erf></cos></sin></exp></ln></product>
  </sum></nl>
  <nl idx="0"><if><abs><E/></abs><max><E/><PI/></max><min><allDiff><E/></allDiff></min></if></nl>
  <nl idx="0"><number value=".25"/></nl>
</nonlinearExpressions>
<timeDomain><stages numberOfStages="2">
  <stage name="a b">
    <variables numberOfVariables="2"><var idx="3"/><var idx="0"></var></variables>
    <constraints startIdx="0" numberOfConstraints="3"/>
    <objectives numberOfObjectives="2" startIdx="-2"></objectives>
  </stage>
  <stage name=""><variables numberOfVariables="2" startIdx="1"/></stage>
</stages></timeDomain>
</instanceData>
</qvil>)";

// A count of zero or less gives an empty text.
std::string repeated(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

std::string dump(const QVInstance& instance) {
  std::string text;
  const auto put = [&](const auto&... items) {
    const auto putOne = [&]<class Item>(const Item& item) {
      // Items on a line are separated by one space, and none goes at the start of a line.
      if (!text.empty() && text.back() != '\n') text += ' ';
      // Only exactly int and double are formatted as numbers; a char, such as the type of a
      // variable, must reach the other branch to be appended as a character.
      if constexpr (std::is_same_v<Item, int> || std::is_same_v<Item, double>) {
        appendNumber(text, item);
      } else {
        text += item;
      }
    };
    (putOne(items), ...);
  };
  const auto putArray = [&](const char* name, const auto& array) {
    if (array.empty()) return;
    put(name);
    for (const auto entry : array) put(entry);
    text += '\n';
  };

  const InstanceData& data = instance.instanceData;
  for (const auto& var : data.variables->var) {
    put("var", "[" + var->name + "]", var->type, var->lb, var->ub);
    text += '\n';
  }
  for (const auto& obj : data.objectives->obj) {
    put("obj", "[" + obj->name + "]", obj->maxOrMin, obj->constant);
    for (const ObjCoef& coef : obj->coef) put(makeStringFromInt("x", coef.idx), coef.value);
    text += '\n';
  }
  for (const auto& con : data.constraints->con) {
    put("con", "[" + con->name + "]", con->constant, con->lb, con->ub);
    text += '\n';
  }
  putArray("start", data.linearConstraintCoefficients->start.el);
  putArray("rowIdx", data.linearConstraintCoefficients->rowIdx.el);
  putArray("colIdx", data.linearConstraintCoefficients->colIdx.el);
  putArray("value", data.linearConstraintCoefficients->value.el);
  for (const QuadraticTerm& term : data.quadraticCoefficients->qTerm) {
    put("qTerm", term.idx, term.idxOne, term.idxTwo, term.coef);
    text += '\n';
  }
  for (const Nl& nl : data.nonlinearExpressions->nl) {
    put("nl", nl.idx);
    // The visitor gets the number of finished children and returns where to go next. At 0 it
    // writes the node and an opening parenthesis, after the last child the closing one, so a plus
    // over E and PI becomes "plus ( E PI )". A leaf gets no parentheses.
    traverse(*nl.expressionTree->root, [&](const QVnLNode& node, unsigned done) {
      if (done > 0) {
        if (done == node.numberOfChildren()) put(")");
        return node.childOrEnd(done);
      }
      if (const auto* number = asNumber(node)) {
        put(number->value);
        // The usual type and a missing id are left out, so only a deviation adds a text such as
        // random#half.
        if (number->type() != "real" || !number->id().empty()) {
          put(std::string(number->type()).append("#").append(number->id()));
        }
      } else if (const auto* variable = asVariable(node)) {
        // Coefficient 2 and index 3 become 2x3.
        put(qv_dtoa_format(variable->coef) + makeStringFromInt("x", variable->idx));
      } else {
        put(node.getTokenName());
      }
      if (!node.children.empty()) put("(");
      return node.childOrEnd(0);
    });
    text += '\n';
  }
  return text;
}

void expectRoundTrip(const QVInstance& instance) {
  // The two writer options take opposite values, so two passes show each of them on and off.
  for (const bool writeBase64 : {false, true}) {
    const std::string text = QViLWriter{writeBase64, !writeBase64}.writeQViL(&instance);
    EXPECT_TRUE(XmlDocument(text).wellFormed()) << text.substr(0, 2000);
    // The copy is not freed here, and reader stays in scope until its last use.
    QViLReader reader;
    const QVInstance* copy = nullptr;
    outputOf([&] { copy = reader.readQViL(text); });
    // Not EXPECT_EQ: its report of the difference takes quadratic time.
    EXPECT_TRUE(dump(*copy) == dump(instance)) << text.substr(0, 2000);
    EXPECT_TRUE(copy->instanceHeader->IsEqual(*instance.instanceHeader));
    // A NaN differs from itself, and so does an instance that holds one.
    bool comparable = false;
    bool equal = false;
    outputOf([&] {
      comparable = instance.IsEqual(instance);
      equal = copy->IsEqual(instance);
    });
    // If the instance does not even equal itself, the dumps and the header above have to decide.
    EXPECT_TRUE(equal || !comparable);
  }
}

}  // namespace qv::test
