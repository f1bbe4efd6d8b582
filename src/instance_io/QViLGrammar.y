/* The grammar of what follows the linear part of a QViL document: quadratic terms, nonlinear
   expressions, the time domain and the closing tags.

   Errors leave the parser as exceptions, so nothing on its stacks owns anything, and the stacks
   themselves belong to the parse state. */

%require "3.8"
%define api.prefix {qvil}
%define api.pure full
%define parse.error verbose
%locations
%parse-param {qv::QVInstance* instance}
%param {qv::QViLParserData* data}

%code requires {
namespace qv {
class QVInstance;
struct QViLParserData;
}  // namespace qv
}

%code provides {
[[noreturn]] void qvilerror(QVILLTYPE* location, qv::QVInstance* instance, qv::QViLParserData* data,
                            const char* message);
}

%code {
#include "instance_io/QViLParserData.h"
#include "instance_io/QViLScanner.lex.h"

// Expressions nest as deeply as memory allows.
#define YYMAXDEPTH 1000000000
#define YYMALLOC data->allocate
#define YYFREE data->release
#define YYLLOC_DEFAULT(current, parts, count) (current) = {}

using namespace qv;

static int qvillex(QVILSTYPE* value, QVILLTYPE* location, QViLParserData* data) {
  return qvillex(value, location, data->scanner.get());
}

void qvilerror(QVILLTYPE*, QVInstance*, QViLParserData* data, const char* message) {
  data->checks.fail(message);
}
}

%union {
  int integer;
  double number;
  char quote;
  const char* text;  /* in the scanner's buffer, and good until the next token */
}

/* Syntax errors list the tokens that would fit by these names and in this order. */
%token END 0 "$end"
%token <quote> QUOTE
%token <text> ATTRIBUTETEXT
%token <number> INTEGER DOUBLE
%token QVILEND INSTANCEDATAEND INSTANCEDATASTARTEND VALUEATT NUMBEROFNONLINEAREXPRESSIONS
%token IDXONEATT IDXTWOATT COEFATT IDATT TIMESSTART TIMESEND NUMBERSTART NUMBEREND
%token NUMBEROFQTERMSATT IDXATT TYPEATT QTERMSTART QTERMEND
%token QUADRATICCOEFFICIENTSSTART QUADRATICCOEFFICIENTSEND
%token NONLINEAREXPRESSIONSSTART NONLINEAREXPRESSIONSEND NLSTART NLEND
%token POWERSTART POWEREND PLUSSTART PLUSEND MINUSSTART MINUSEND DIVIDESTART DIVIDEEND
%token LNSTART LNEND SQRTSTART SQRTEND SUMSTART SUMEND PRODUCTSTART PRODUCTEND ENDOFELEMENT
%token EXPSTART EXPEND NEGATESTART NEGATEEND IFSTART IFEND SQUARESTART SQUAREEND
%token COSSTART COSEND SINSTART SINEND GREATERTHAN VARIABLESTART VARIABLEEND
%token ABSSTART ABSEND ERFSTART ERFEND MAXSTART MAXEND ALLDIFFSTART ALLDIFFEND MINSTART MINEND
%token ESTART EEND PISTART PIEND
%token TIMEDOMAINSTART TIMEDOMAINEND STAGESSTART STAGESEND STAGESTART STAGEEND
%token NAMEATT NUMBEROFSTAGESATT HORIZONATT STARTATT
%token VARIABLESSTART CONSTRAINTSSTART OBJECTIVESSTART VARIABLESEND CONSTRAINTSEND OBJECTIVESEND
%token NUMBEROFVARIABLESATT NUMBEROFCONSTRAINTSATT NUMBEROFOBJECTIVESATT STARTIDXATT
%token VARSTART VAREND CONSTART CONEND OBJSTART OBJEND INTERVALSTART INTERVALEND

%nterm <integer> integer stageInteger nodes
%nterm <number> double number

%%

qvildoc: quadraticCoefficients nonlinearExpressions timeDomain instanceDataEnd qvilEnd;

instanceDataEnd: INSTANCEDATAEND | INSTANCEDATASTARTEND;

qvilEnd:
  QVILEND
| %empty { data->checks.fail("unexpected end of file, expecting </qvil>"); };

/* Attribute values */

integer:      QUOTE INTEGER QUOTE { $$ = data->checks.integer(data->checks.quoted($1, $2, $3)); };
stageInteger: QUOTE INTEGER QUOTE { $$ = data->checks.integer($2); };
double:       QUOTE DOUBLE QUOTE  { $$ = data->checks.quoted($1, $2, $3); };
number:       QUOTE INTEGER QUOTE { $$ = data->checks.quoted($1, $2, $3); } | double;

text: ATTRIBUTETEXT { data->text = $1; } QUOTE;

/* Quadratic terms */

quadraticCoefficients:
  %empty
| QUADRATICCOEFFICIENTSSTART NUMBEROFQTERMSATT integer { data->quadratic.declare($3); }
  GREATERTHAN qTerms QUADRATICCOEFFICIENTSEND { data->quadratic.finish(); };

qTerms: qTerm | qTerms qTerm;

qTerm:
  QTERMSTART { data->quadratic.beginTerm(); }
  qTermAttributes qTermEnd { data->quadratic.endTerm(); };

qTermAttributes:
  %empty
| qTermAttributes IDXATT integer    { data->quadratic.setIdx($3); }
| qTermAttributes IDXONEATT integer { data->quadratic.setIdxOne($3); }
| qTermAttributes IDXTWOATT integer { data->quadratic.setIdxTwo($3); }
| qTermAttributes COEFATT number    { data->quadratic.setCoef($3); };

qTermEnd: ENDOFELEMENT | GREATERTHAN QTERMEND;

/* Nonlinear expressions */

nonlinearExpressions:
  %empty
| NONLINEAREXPRESSIONSSTART NUMBEROFNONLINEAREXPRESSIONS integer { data->nonlinear.declare($3); }
  GREATERTHAN nls NONLINEAREXPRESSIONSEND { data->nonlinear.finish(); };

nls: %empty | nls nl;

nl:
  NLSTART { data->nonlinear.beginNl(); }
  IDXATT integer { data->nonlinear.setRow($4); }
  GREATERTHAN node NLEND { data->nonlinear.endNl(); };

node:
  PLUSSTART node node PLUSEND     { data->nonlinear.add(NodeCode::plus, 2); }
| MINUSSTART node node MINUSEND   { data->nonlinear.add(NodeCode::minus, 2); }
| TIMESSTART node node TIMESEND   { data->nonlinear.add(NodeCode::times, 2); }
| DIVIDESTART node node DIVIDEEND { data->nonlinear.add(NodeCode::divide, 2); }
| POWERSTART node node POWEREND   { data->nonlinear.add(NodeCode::power, 2); }
| NEGATESTART node NEGATEEND      { data->nonlinear.add(NodeCode::negate, 1); }
| SQUARESTART node SQUAREEND      { data->nonlinear.add(NodeCode::square, 1); }
| SQRTSTART node SQRTEND          { data->nonlinear.add(NodeCode::sqrt, 1); }
| LNSTART node LNEND              { data->nonlinear.add(NodeCode::ln, 1); }
| EXPSTART node EXPEND            { data->nonlinear.add(NodeCode::exp, 1); }
| SINSTART node SINEND            { data->nonlinear.add(NodeCode::sin, 1); }
| COSSTART node COSEND            { data->nonlinear.add(NodeCode::cos, 1); }
| ERFSTART node ERFEND            { data->nonlinear.add(NodeCode::erf, 1); }
| SUMSTART nodes SUMEND           { data->nonlinear.add(NodeCode::sum, $2); }
| PRODUCTSTART nodes PRODUCTEND   { data->nonlinear.add(NodeCode::product, $2); }
| ABSSTART node ABSEND            { data->nonlinear.add(NodeCode::abs, 1); }
| IFSTART node node node IFEND    { data->nonlinear.add(NodeCode::conditional, 3); }
| MAXSTART nodes MAXEND           { data->nonlinear.add(NodeCode::max, $2); }
| MINSTART nodes MINEND           { data->nonlinear.add(NodeCode::min, $2); }
| ALLDIFFSTART nodes ALLDIFFEND   { data->nonlinear.add(NodeCode::allDiff, $2); }
| ESTART eEnd                     { data->nonlinear.add(NodeCode::e, 0); }
| PISTART piEnd                   { data->nonlinear.add(NodeCode::pi, 0); }
| NUMBERSTART { data->nonlinear.beginNumber(); } numberAttributes numberEnd
| VARIABLESTART { data->nonlinear.beginVariable(); } variableAttributes variableEnd;

nodes:
  node       { $$ = 1; }
| nodes node { $$ = $1 + 1; };

eEnd: ENDOFELEMENT | GREATERTHAN EEND;
piEnd: ENDOFELEMENT | GREATERTHAN PIEND;
numberEnd: ENDOFELEMENT | GREATERTHAN NUMBEREND;

numberAttributes:
  %empty
| numberAttributes VALUEATT number { data->nonlinear.setNumberValue($3); }
| numberAttributes TYPEATT text    { data->nonlinear.setNumberType(data->text); }
| numberAttributes IDATT text      { data->nonlinear.setNumberId(data->text); };

variableAttributes:
  %empty
| variableAttributes IDXATT integer { data->nonlinear.setVariableIdx($3); }
| variableAttributes COEFATT number { data->nonlinear.setVariableCoef($3); };

variableEnd:
  ENDOFELEMENT                 { data->nonlinear.endVariable(0); }
| GREATERTHAN VARIABLEEND      { data->nonlinear.endVariable(0); }
| GREATERTHAN node VARIABLEEND { data->nonlinear.endVariable(1); };

/* Time domain */

timeDomain:
  %empty
| TIMEDOMAINSTART { data->timeDomain.begin(); } timeDomainEnd;

timeDomainEnd:
  %empty
| ENDOFELEMENT
| GREATERTHAN TIMEDOMAINEND
| GREATERTHAN stages TIMEDOMAINEND
| GREATERTHAN interval TIMEDOMAINEND;

stages:
  STAGESSTART NUMBEROFSTAGESATT integer { data->timeDomain.declareStages($3); }
  GREATERTHAN stageList STAGESEND { data->timeDomain.finishStages(); };

stageList: stage | stageList stage;

stage:
  STAGESTART { data->timeDomain.beginStage(); }
  stageName stageEnd { data->timeDomain.endStage(); };

stageName:
  %empty
| NAMEATT text { data->timeDomain.setStageName(data->text); };

stageEnd: ENDOFELEMENT | GREATERTHAN stageVariables stageConstraints stageObjectives STAGEEND;

stageVariables:
  %empty
| VARIABLESSTART { data->timeDomain.beginList(ObjectKind::variables); }
  variablesAttributes variablesEnd { data->timeDomain.endList(); };

stageConstraints:
  %empty
| CONSTRAINTSSTART { data->timeDomain.beginList(ObjectKind::constraints); }
  constraintsAttributes constraintsEnd { data->timeDomain.endList(); };

stageObjectives:
  %empty
| OBJECTIVESSTART { data->timeDomain.beginList(ObjectKind::objectives); }
  objectivesAttributes objectivesEnd { data->timeDomain.endList(); };

variablesAttributes:
  %empty
| variablesAttributes NUMBEROFVARIABLESATT listCount
| variablesAttributes startIdx;

constraintsAttributes:
  %empty
| constraintsAttributes NUMBEROFCONSTRAINTSATT listCount
| constraintsAttributes startIdx;

objectivesAttributes:
  %empty
| objectivesAttributes NUMBEROFOBJECTIVESATT listCount
| objectivesAttributes startIdx;

listCount: stageInteger { data->timeDomain.setListCount($1); };
startIdx: STARTIDXATT stageInteger { data->timeDomain.setStartIdx($2); };

variablesEnd: ENDOFELEMENT | GREATERTHAN vars VARIABLESEND;
constraintsEnd: ENDOFELEMENT | GREATERTHAN cons CONSTRAINTSEND;
objectivesEnd: ENDOFELEMENT | GREATERTHAN objs OBJECTIVESEND;

vars: %empty | vars VARSTART member varEnd;
cons: %empty | cons CONSTART member conEnd;
objs: %empty | objs OBJSTART member objEnd;

member: { data->timeDomain.beginMember(); } IDXATT stageInteger { data->timeDomain.addMember($3); };

varEnd: ENDOFELEMENT | GREATERTHAN VAREND;
conEnd: ENDOFELEMENT | GREATERTHAN CONEND;
objEnd: ENDOFELEMENT | GREATERTHAN OBJEND;

interval: INTERVALSTART intervalAttributes intervalEnd { data->timeDomain.endInterval(); };

intervalAttributes:
  %empty
| intervalAttributes HORIZONATT double { data->timeDomain.setIntervalHorizon(); }
| intervalAttributes STARTATT double   { data->timeDomain.setIntervalStart(); };

intervalEnd: ENDOFELEMENT | GREATERTHAN INTERVALEND;
