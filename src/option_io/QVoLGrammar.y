/* The element tree of QVoL. Lists are left-recursive, so the stack is as deep as the nesting and
   never leaves its first, automatic array. The first failure throws; there is no recovery. */

%define api.prefix {qvol}
%define api.pure full
%define api.value.type {qv::QVoLValue}
%locations
%expect 0

%parse-param {qv::QVOption& option} {qv::QVoLParserData& data} {qv::QVgLParserData& group}
%lex-param {qv::QVoLParserData& data}

%code requires {
#include "option_io/Attributes.h"
}

%code provides {
int qvollex(QVOLSTYPE* value, QVOLLTYPE* location, void* scanner);

[[noreturn]] void qvolerror(const QVOLLTYPE* location, qv::QVOption& option,
                            qv::QVoLParserData& data, qv::QVgLParserData& group,
                            const char* message);
}

%code {
#include "option_io/OptimizationActions.h"
#include "option_io/RequestActions.h"

using namespace qv::qvol;
using qv::BasisStatusCode;

static int qvollex(QVOLSTYPE* value, QVOLLTYPE* location, Data& data) {
  return qvollex(value, location, data.scanner.handle());
}

void qvolerror(const QVOLLTYPE*, qv::QVOption&, Data& data, qv::QVgLParserData&,
               const char* message) {
  data.fail(message);
}
}

%token ROOT_START ROOT_OPEN ROOT_ATTRIBUTES ROOT_END QUOTE_MARK TAG_END EMPTY_TAG_END
%token END_TAG  /* That of the innermost open element. */
%token <number> INT_NUMBER REAL_NUMBER
%token <text> PLAIN_TEXT CONTENT_TEXT QUOTED_TEXT

/* Accepted nowhere. */
%token STRAY_END_TAG EMPTY_QUOTES WEIGHT_ATT EMPTY_WEIGHT_ATT

/* Attribute keywords. The EMPTY forms include both quotes. */
%token NUMBER_OF_OTHER_OPTIONS_ATT NUMBER_OF_JOB_IDS_ATT NUMBER_OF_EL_ATT
%token NUMBER_OF_ENUMERATIONS_ATT NUMBER_OF_PATHS_ATT NUMBER_OF_ITEMS_ATT NUMBER_OF_PATH_PAIRS_ATT
%token NUMBER_OF_PROCESSES_ATT NUMBER_OF_VARIABLES_ATT NUMBER_OF_OBJECTIVES_ATT
%token NUMBER_OF_CONSTRAINTS_ATT NUMBER_OF_OTHER_VARIABLE_OPTIONS_ATT NUMBER_OF_VAR_ATT
%token NUMBER_OF_SOS_ATT NUMBER_OF_OTHER_OBJECTIVE_OPTIONS_ATT NUMBER_OF_OBJ_ATT
%token NUMBER_OF_OTHER_CONSTRAINT_OPTIONS_ATT NUMBER_OF_CON_ATT NUMBER_OF_SOLVER_OPTIONS_ATT
%token IDX_ATT SOS_IDX_ATT GROUP_WEIGHT_ATT LB_DUAL_VALUE_ATT UB_DUAL_VALUE_ATT INCR_ATT MULT_ATT
%token SIZE_OF_ATT
%token CATEGORY_ATT EMPTY_CATEGORY_ATT DESCRIPTION_ATT EMPTY_DESCRIPTION_ATT LB_VALUE_ATT
%token EMPTY_LB_VALUE_ATT NAME_ATT EMPTY_NAME_ATT SOLVER_ATT EMPTY_SOLVER_ATT TYPE_ATT
%token EMPTY_TYPE_ATT UB_VALUE_ATT EMPTY_UB_VALUE_ATT UNIT_ATT EMPTY_UNIT_ATT VALUE_ATT
%token EMPTY_VALUE_ATT LOCATION_TYPE_ATT TRANSPORT_TYPE_ATT FROM_ATT TO_ATT MAKE_COPY_ATT

/* Start tags without their ">". */
%token OPTION_HEADER GENERAL SYSTEM SERVICE JOB OPTIMIZATION SERVICE_URI SERVICE_NAME INSTANCE_NAME
%token INSTANCE_LOCATION JOB_ID SOLVER_TO_INVOKE LICENSE USER_NAME PASSWORD CONTACT OTHER_OPTIONS
%token OTHER MIN_DISK_SPACE MIN_MEMORY_SIZE MIN_CPU_SPEED MIN_CPU_NUMBER BASE64_BINARY_DATA EL TYPE
%token MAX_TIME REQUESTED_START_TIME DEPENDENCIES REQUIRED_DIRECTORIES PATH REQUIRED_FILES
%token DIRECTORIES_TO_MAKE FILES_TO_MAKE INPUT_DIRECTORIES_TO_MOVE INPUT_FILES_TO_MOVE PATH_PAIR
%token OUTPUT_DIRECTORIES_TO_MOVE OUTPUT_FILES_TO_MOVE DIRECTORIES_TO_DELETE FILES_TO_DELETE
%token PROCESSES_TO_KILL PROCESS VARIABLES INITIAL_VARIABLE_VALUES INITIAL_VARIABLE_VALUES_STRING
%token INITIAL_BASIS_STATUS BASIC AT_LOWER AT_UPPER IS_FREE SUPERBASIC UNKNOWN
%token INTEGER_VARIABLE_BRANCHING_WEIGHTS SOS_VARIABLE_BRANCHING_WEIGHTS SOS VAR OBJECTIVES
%token INITIAL_OBJECTIVE_VALUES OBJ INITIAL_OBJECTIVE_BOUNDS CONSTRAINTS INITIAL_CONSTRAINT_VALUES
%token CON INITIAL_DUAL_VALUES SOLVER_OPTIONS SOLVER_OPTION ENUMERATION

/* Whole start tags, and whole elements without text. */
%token ITEM EMPTY_ITEM NAME EMPTY_NAME SOURCE EMPTY_SOURCE DESCRIPTION EMPTY_DESCRIPTION
%token FILE_CREATOR EMPTY_FILE_CREATOR LICENCE EMPTY_LICENCE

%type <text> quotedText optionalText content
%type <number> number quotedNumber timeLimit
%type <integer> integer quotedInteger

%%

document: rootStart header general system service job optimization rootEnd;

rootStart: ROOT_START | ROOT_OPEN ROOT_ATTRIBUTES TAG_END;

rootEnd: ROOT_END | %empty { data.fail("unexpected end of file, expecting </qvol>"); };

/* ---- The header */

header: %empty | OPTION_HEADER headerBody { endHeader(option, data, group.header); };

headerBody: EMPTY_TAG_END | TAG_END fileName source fileDescription fileCreator licence END_TAG;

fileName:        %empty | EMPTY_NAME | NAME content { group.header.name = $2; };
source:          %empty | EMPTY_SOURCE | SOURCE content { group.header.source = $2; };
fileDescription: %empty | EMPTY_DESCRIPTION | DESCRIPTION content { group.header.description = $2; };
fileCreator:     %empty | EMPTY_FILE_CREATOR | FILE_CREATOR content { group.header.fileCreator = $2; };
licence:         %empty | EMPTY_LICENCE | LICENCE content { group.header.licence = $2; };

/* ---- The general part */

general: %empty | GENERAL { option.general.emplace(); } generalBody;

generalBody: EMPTY_TAG_END | TAG_END generalChildren END_TAG;

generalChildren: %empty | generalChildren generalChild;

generalChild
  : SERVICE_URI { beginText(data, kServiceURI); } text
  | SERVICE_NAME { beginText(data, kServiceName); } text
  | INSTANCE_NAME { beginText(data, kInstanceName); } text
  | JOB_ID { beginText(data, kJobID); } text
  | SOLVER_TO_INVOKE { beginText(data, kSolverToInvoke); } text
  | LICENSE { beginText(data, kLicense); } text
  | USER_NAME { beginText(data, kUserName); } text
  | PASSWORD { beginText(data, kPassword); } text { endPassword(data); }
  | INSTANCE_LOCATION { beginChild(data, kInstanceLocation); } locationType optionalText
      { endTypedText(option, data, kInstanceLocation, $optionalText); }
  | CONTACT { beginChild(data, kContact); } transportType optionalText
      { endTypedText(option, data, kContact, $optionalText); }
  | OTHER_OPTIONS { beginOtherOptions(data, kOtherGeneralOptions); } otherOptions
  ;

text: nothing | TAG_END PLAIN_TEXT { storeText(option, data, $2); } END_TAG;

locationType: %empty | LOCATION_TYPE_ATT quotedText { readTextType(data, kInstanceLocation, $2); };

transportType: %empty | TRANSPORT_TYPE_ATT quotedText { readTextType(data, kContact, $2); };

otherOptions: numberOfOtherOptions counted otherOptionsBody { endOtherOptions(data); };

otherOptionsBody: EMPTY_TAG_END | TAG_END otherOptionList END_TAG;

otherOptionList
  : %empty
  | otherOptionList OTHER { beginOtherOption(data); } otherOptionAttributes
      { checkOtherOption(data); } nothing { endOtherOption(option, data); }
  ;

otherOptionAttributes: %empty | otherOptionAttributes otherOptionAttribute;

otherOptionAttribute: name { checkOtherOptionName(data); } | value | description;

/* ---- The system part */

system: %empty | SYSTEM { option.system.emplace(); } systemBody;

systemBody: EMPTY_TAG_END | TAG_END systemChildren END_TAG;

systemChildren: %empty | systemChildren systemChild;

systemChild
  : MIN_DISK_SPACE { beginQuantity(data, kMinDiskSpace); } quantity
  | MIN_MEMORY_SIZE { beginQuantity(data, kMinMemorySize); } quantity
  | MIN_CPU_SPEED { beginQuantity(data, kMinCPUSpeed); } quantity
  | MIN_CPU_NUMBER { beginChild(data, kMinCPUNumber); } descriptions TAG_END integer
      { storeMinCPUNumber(option, data, $integer); } END_TAG
  | OTHER_OPTIONS { beginOtherOptions(data, kOtherSystemOptions); } otherOptions
  ;

quantity: quantityAttributes TAG_END number { storeQuantity(option, data, $number); } END_TAG;

quantityAttributes: %empty | quantityAttributes unit | quantityAttributes description;

descriptions: %empty | descriptions description;

/* ---- The service part */

service: %empty | SERVICE { option.service.emplace(); } serviceBody;

serviceBody: EMPTY_TAG_END | TAG_END serviceChildren END_TAG;

serviceChildren: %empty | serviceChildren serviceChild;

serviceChild
  : TYPE { beginText(data, kServiceType); } text
  | OTHER_OPTIONS { beginOtherOptions(data, kOtherServiceOptions); } otherOptions
  ;

/* ---- The job part */

job: %empty | JOB { option.job.emplace(); } jobBody;

jobBody: EMPTY_TAG_END | TAG_END jobChildren END_TAG;

jobChildren: %empty | jobChildren jobChild;

jobChild
  : MAX_TIME { beginChild(data, kMaxTime); } units timeLimit
      { endMaxTime(option, data, $timeLimit); }
  | REQUESTED_START_TIME { beginText(data, kRequestedStartTime); } text
  | jobList { endJobList(option, data); }
  | OTHER_OPTIONS { beginOtherOptions(data, kOtherJobOptions); } otherOptions
  ;

units: %empty | units unit;

timeLimit: nothing { $$ = qv::QVDBL_MAX; } | TAG_END number END_TAG { $$ = $2; };

jobList
  : DEPENDENCIES { beginJobList(data, kDependencies); } numberOfJobIDs counted jobIDsBody
  | PROCESSES_TO_KILL { beginJobList(data, kProcessesToKill); } numberOfProcesses counted
      processesBody
  | pathsStart numberOfPaths counted pathsBody
  | pathPairsStart numberOfPathPairs counted pathPairsBody
  ;

pathsStart
  : REQUIRED_DIRECTORIES { beginJobList(data, kRequiredDirectories); }
  | REQUIRED_FILES { beginJobList(data, kRequiredFiles); }
  | DIRECTORIES_TO_MAKE { beginJobList(data, kDirectoriesToMake); }
  | FILES_TO_MAKE { beginJobList(data, kFilesToMake); }
  | FILES_TO_DELETE { beginJobList(data, kFilesToDelete); }
  | DIRECTORIES_TO_DELETE { beginJobList(data, kDirectoriesToDelete); }
  ;

pathPairsStart
  : INPUT_DIRECTORIES_TO_MOVE { beginJobList(data, kInputDirectoriesToMove); }
  | INPUT_FILES_TO_MOVE { beginJobList(data, kInputFilesToMove); }
  | OUTPUT_FILES_TO_MOVE { beginJobList(data, kOutputFilesToMove); }
  | OUTPUT_DIRECTORIES_TO_MOVE { beginJobList(data, kOutputDirectoriesToMove); }
  ;

jobIDsBody:    EMPTY_TAG_END | TAG_END jobIDs END_TAG;
processesBody: EMPTY_TAG_END | TAG_END processes END_TAG;
pathsBody:     EMPTY_TAG_END | TAG_END paths END_TAG;
pathPairsBody: EMPTY_TAG_END | TAG_END pathPairs END_TAG;

jobIDs:    %empty | jobIDs JOB_ID jobText;
processes: %empty | processes PROCESS jobText;
paths:     %empty | paths PATH jobText;

jobText: TAG_END PLAIN_TEXT END_TAG { addJobText(data, $2); };

pathPairs
  : %empty
  | pathPairs PATH_PAIR { beginPathPair(data); } pathPairAttributes nothing { endPathPair(data); }
  ;

pathPairAttributes: %empty | pathPairAttributes pathPairAttribute;

pathPairAttribute
  : FROM_ATT quotedText { readAttribute(data, kFrom, $2); }
  | TO_ATT quotedText { readAttribute(data, kTo, $2); }
  | MAKE_COPY_ATT quotedText { readAttribute(data, kMakeCopy, $2); }
  ;

/* ---- The optimization part */

optimization
  : %empty
  | OPTIMIZATION { beginOptimization(option, data); } dimensions optimizationBody
  ;

dimensions: %empty | dimensions dimension;

dimension
  : NUMBER_OF_VARIABLES_ATT quotedInteger { readDimension(option, data, kVariables, $2); }
  | NUMBER_OF_OBJECTIVES_ATT quotedInteger { readDimension(option, data, kObjectives, $2); }
  | NUMBER_OF_CONSTRAINTS_ATT quotedInteger { readDimension(option, data, kConstraints, $2); }
  ;

optimizationBody: EMPTY_TAG_END | TAG_END variables objectives constraints solverOptions END_TAG;

variables
  : %empty
  | VARIABLES { beginSection(data, kVariables); } numberOfOtherVariableOptions
      { checkSection(option, data); } variablesBody
  ;

objectives
  : %empty
  | OBJECTIVES { beginSection(data, kObjectives); } numberOfOtherObjectiveOptions
      { checkSection(option, data); } objectivesBody
  ;

constraints
  : %empty
  | CONSTRAINTS { beginSection(data, kConstraints); } numberOfOtherConstraintOptions
      { checkSection(option, data); } constraintsBody
  ;

variablesBody
  : EMPTY_TAG_END
  | TAG_END variableValues variableStrings basis integerWeights sosWeights variableOthers END_TAG
  ;

objectivesBody
  : EMPTY_TAG_END
  | TAG_END objectiveValues objectiveBounds basis objectiveOthers END_TAG
  ;

constraintsBody
  : EMPTY_TAG_END
  | TAG_END constraintValues dualValues basis constraintOthers END_TAG
  ;

/* ---- Lists of values. A required count may repeat, so that its own message refuses that. */

variableValues
  : %empty
  | INITIAL_VARIABLE_VALUES { beginValueList(data, kInitialVariableValues); } varCount counted
      varValuesBody stored
  ;

variableStrings
  : %empty
  | INITIAL_VARIABLE_VALUES_STRING { beginValueList(data, kInitialVariableValuesString); } varCount
      counted varStringsBody stored
  ;

integerWeights
  : %empty
  | INTEGER_VARIABLE_BRANCHING_WEIGHTS { beginValueList(data, kIntegerVariableBranchingWeights); }
      varCount counted varValuesBody stored
  ;

objectiveValues
  : %empty
  | INITIAL_OBJECTIVE_VALUES { beginValueList(data, kInitialObjectiveValues); } objCount counted
      objValuesBody stored
  ;

objectiveBounds
  : %empty
  | INITIAL_OBJECTIVE_BOUNDS { beginValueList(data, kInitialObjectiveBounds); } objCount counted
      objBoundsBody stored
  ;

constraintValues
  : %empty
  | INITIAL_CONSTRAINT_VALUES { beginValueList(data, kInitialConstraintValues); } conCount counted
      conValuesBody stored
  ;

dualValues
  : %empty
  | INITIAL_DUAL_VALUES { beginValueList(data, kInitialDualValues); } conCount counted
      conDualsBody stored
  ;

stored: %empty { endValueList(option, data); };

varCount: numberOfVar | varCount numberOfVar;
objCount: numberOfObj | objCount numberOfObj;
conCount: numberOfCon | conCount numberOfCon;

varValuesBody:  EMPTY_TAG_END | TAG_END varValues END_TAG;
varStringsBody: EMPTY_TAG_END | TAG_END varStrings END_TAG;
objValuesBody:  EMPTY_TAG_END | TAG_END objValues END_TAG;
objBoundsBody:  EMPTY_TAG_END | TAG_END objBounds END_TAG;
conValuesBody:  EMPTY_TAG_END | TAG_END conValues END_TAG;
conDualsBody:   EMPTY_TAG_END | TAG_END conDuals END_TAG;

varValues:  %empty | varValues var valueAttributes entryEnd { endValueEntry(data); };
varStrings: %empty | varStrings var stringAttributes entryEnd { endStringEntry(data); };
objValues:  %empty | objValues obj valueAttributes entryEnd { endValueEntry(data); };
objBounds:  %empty | objBounds obj boundAttributes entryEnd { endBoundsEntry(data); };
conValues:  %empty | conValues con valueAttributes entryEnd { endValueEntry(data); };
conDuals:   %empty | conDuals con dualAttributes entryEnd { endDualEntry(data); };

var: VAR { beginEntry(data); };
obj: OBJ { beginEntry(data); };
con: CON { beginEntry(data); };

entryEnd: { checkEntry(data); } nothing;

valueAttributes:  %empty | valueAttributes valueAttribute;
stringAttributes: %empty | stringAttributes stringAttribute;
boundAttributes:  %empty | boundAttributes boundAttribute;
dualAttributes:   %empty | dualAttributes dualAttribute;

valueAttribute: idx | name | value { checkNumeric(data, kValue); };

stringAttribute: idx | name | value;

boundAttribute
  : idx
  | name
  | lbValue { checkNumeric(data, kLbValue); }
  | ubValue { checkNumeric(data, kUbValue); }
  ;

dualAttribute
  : idx
  | name
  | LB_DUAL_VALUE_ATT quotedNumber { readAttribute(data, kLbDualValue, $2); }
  | UB_DUAL_VALUE_ATT quotedNumber { readAttribute(data, kUbDualValue, $2); }
  ;

/* ---- Special ordered sets */

sosWeights
  : %empty
  | SOS_VARIABLE_BRANCHING_WEIGHTS NUMBER_OF_SOS_ATT quotedInteger { beginSosList(data, $3); }
      setsBody { endSosList(data); }
  ;

setsBody: EMPTY_TAG_END | TAG_END sets END_TAG;

sets: %empty | sets SOS { beginSos(data); } sosAttributes { checkSos(data); } varValuesBody stored;

sosAttributes: %empty | sosAttributes sosAttribute;

sosAttribute
  : SOS_IDX_ATT quotedInteger { readSosIdx(data, $2); }
  | GROUP_WEIGHT_ATT quotedNumber { readAttribute(data, kGroupWeight, $2); }
  | numberOfVar
  ;

/* ---- Bases */

basis: %empty | INITIAL_BASIS_STATUS { beginBasis(option, data); } basisBody;

basisBody: EMPTY_TAG_END | TAG_END basic atLower atUpper isFree superbasic unknown END_TAG;

basic
  : %empty | BASIC basisList { endBasisList(option, data, group, BasisStatusCode::basic); };
atLower
  : %empty | AT_LOWER basisList { endBasisList(option, data, group, BasisStatusCode::atLower); };
atUpper
  : %empty | AT_UPPER basisList { endBasisList(option, data, group, BasisStatusCode::atUpper); };
isFree
  : %empty | IS_FREE basisList { endBasisList(option, data, group, BasisStatusCode::isFree); };
superbasic
  : %empty
  | SUPERBASIC basisList { endBasisList(option, data, group, BasisStatusCode::superbasic); };
unknown
  : %empty | UNKNOWN basisList { endBasisList(option, data, group, BasisStatusCode::unknown); };

basisList: elCount { beginIndexes(data, group); } indexesBody;

elCount: numberOfEl | elCount numberOfEl;

indexesBody: EMPTY_TAG_END | TAG_END runs END_TAG | TAG_END base64 END_TAG;

runs: %empty | runs EL runAttributes TAG_END integer { addRun(data, group, $integer); } END_TAG;

runAttributes: %empty | runAttributes runAttribute;

runAttribute
  : MULT_ATT quotedInteger { readAttribute(data, kMult, $2); }
  | INCR_ATT quotedInteger { readAttribute(data, kIncr, $2); }
  ;

base64
  : BASE64_BINARY_DATA SIZE_OF_ATT quotedInteger nothing
  | BASE64_BINARY_DATA SIZE_OF_ATT quotedInteger TAG_END PLAIN_TEXT END_TAG
      { decodeIndexes(data, group, $quotedInteger, $PLAIN_TEXT); }
  ;

/* ---- Other options of variables, objectives and constraints */

variableOthers
  : %empty
  | variableOthers other varOtherAttributes otherChecked varOtherBody { endOther(data); }
  ;
objectiveOthers
  : %empty
  | objectiveOthers other objOtherAttributes otherChecked objOtherBody { endOther(data); }
  ;
constraintOthers
  : %empty
  | constraintOthers other conOtherAttributes otherChecked conOtherBody { endOther(data); }
  ;

other: OTHER { beginOther(data); };

otherChecked: %empty { checkOther(option, data); };

varOtherAttributes: %empty | varOtherAttributes otherAttribute | varOtherAttributes numberOfVar;
objOtherAttributes: %empty | objOtherAttributes otherAttribute | objOtherAttributes numberOfObj;
conOtherAttributes: %empty | conOtherAttributes otherAttribute | conOtherAttributes numberOfCon;

otherAttribute
  : settingAttribute
  | NUMBER_OF_ENUMERATIONS_ATT quotedInteger { readAttribute(data, kNumberOfEnumerations, $2); }
  ;

settingAttribute: name | value | solver | category | type | description;

varOtherBody: EMPTY_TAG_END | TAG_END otherVars END_TAG | TAG_END enumerations END_TAG;
objOtherBody: EMPTY_TAG_END | TAG_END otherObjs END_TAG | TAG_END enumerations END_TAG;
conOtherBody: EMPTY_TAG_END | TAG_END otherCons END_TAG | TAG_END enumerations END_TAG;

otherVars: %empty | otherVars var otherEntry;
otherObjs: %empty | otherObjs obj otherEntry;
otherCons: %empty | otherCons con otherEntry;

otherEntry: otherEntryAttributes entryEnd { endOtherEntry(option, data); };

otherEntryAttributes: %empty | otherEntryAttributes otherEntryAttribute;

otherEntryAttribute: idx | name | value | lbValue | ubValue;

enumerations: enumeration | enumerations enumeration;

enumeration
  : ENUMERATION { beginEnumeration(data); } enumerationAttributes
      { checkEnumeration(data, group); } indexesBody { endEnumeration(option, data, group); }
  ;

enumerationAttributes: %empty | enumerationAttributes enumerationAttribute;

enumerationAttribute: numberOfEl | value | description;

/* ---- Solver options */

solverOptions
  : %empty
  | SOLVER_OPTIONS NUMBER_OF_SOLVER_OPTIONS_ATT quotedInteger
      { beginSolverOptions(option, data, $3); } solverOptionsBody
  ;

solverOptionsBody
  : EMPTY_TAG_END { endSolverOptions(data, /*emptyTag=*/true); }
  | TAG_END solverOptionList END_TAG { endSolverOptions(data, /*emptyTag=*/false); }
  ;

solverOptionList
  : %empty
  | solverOptionList SOLVER_OPTION { beginSolverOption(data); } solverOptionAttributes
      { checkSolverOption(data); } itemsBody { endSolverOption(option, data); }
  ;

solverOptionAttributes: solverOptionAttribute | solverOptionAttributes solverOptionAttribute;

solverOptionAttribute
  : settingAttribute
  | NUMBER_OF_ITEMS_ATT quotedInteger { readAttribute(data, kNumberOfItems, $2); }
  ;

itemsBody: EMPTY_TAG_END | TAG_END items END_TAG;

items
  : %empty
  | items EMPTY_ITEM { addItem(data, ""); }
  | items ITEM content { addItem(data, $content); }
  ;

/* ---- Attributes that several elements share, and counts */

name
  : NAME_ATT quotedText { readAttribute(data, kName, $2); }
  | EMPTY_NAME_ATT { readAttribute(data, kName, ""); };
value
  : VALUE_ATT quotedText { readAttribute(data, kValue, $2); }
  | EMPTY_VALUE_ATT { readAttribute(data, kValue, ""); };
lbValue
  : LB_VALUE_ATT quotedText { readAttribute(data, kLbValue, $2); }
  | EMPTY_LB_VALUE_ATT { readAttribute(data, kLbValue, ""); };
ubValue
  : UB_VALUE_ATT quotedText { readAttribute(data, kUbValue, $2); }
  | EMPTY_UB_VALUE_ATT { readAttribute(data, kUbValue, ""); };
description
  : DESCRIPTION_ATT quotedText { readAttribute(data, kDescription, $2); }
  | EMPTY_DESCRIPTION_ATT { readAttribute(data, kDescription, ""); };
solver
  : SOLVER_ATT quotedText { readAttribute(data, kSolver, $2); }
  | EMPTY_SOLVER_ATT { readAttribute(data, kSolver, ""); };
category
  : CATEGORY_ATT quotedText { readAttribute(data, kCategory, $2); }
  | EMPTY_CATEGORY_ATT { readAttribute(data, kCategory, ""); };
type
  : TYPE_ATT quotedText { readAttribute(data, kType, $2); }
  | EMPTY_TYPE_ATT { readAttribute(data, kType, ""); };
unit
  : UNIT_ATT quotedText { readAttribute(data, kUnit, $2); }
  | EMPTY_UNIT_ATT { readAttribute(data, kUnit, ""); };

idx: IDX_ATT quotedInteger { readIdx(option, data, $2); };

numberOfVar: NUMBER_OF_VAR_ATT quotedInteger { readAttribute(data, kNumberOfVar, $2); };
numberOfObj: NUMBER_OF_OBJ_ATT quotedInteger { readAttribute(data, kNumberOfObj, $2); };
numberOfCon: NUMBER_OF_CON_ATT quotedInteger { readAttribute(data, kNumberOfCon, $2); };
numberOfEl: NUMBER_OF_EL_ATT quotedInteger { readAttribute(data, kNumberOfEl, $2); };
numberOfJobIDs: NUMBER_OF_JOB_IDS_ATT quotedInteger { readAttribute(data, kNumberOfJobIDs, $2); };
numberOfPaths: NUMBER_OF_PATHS_ATT quotedInteger { readAttribute(data, kNumberOfPaths, $2); };

numberOfPathPairs
  : NUMBER_OF_PATH_PAIRS_ATT quotedInteger { readAttribute(data, kNumberOfPathPairs, $2); };
numberOfProcesses
  : NUMBER_OF_PROCESSES_ATT quotedInteger { readAttribute(data, kNumberOfProcesses, $2); };
numberOfOtherOptions
  : NUMBER_OF_OTHER_OPTIONS_ATT quotedInteger { readAttribute(data, kNumberOfOtherOptions, $2); };

numberOfOtherVariableOptions
  : %empty
  | NUMBER_OF_OTHER_VARIABLE_OPTIONS_ATT quotedInteger
      { readAttribute(data, kNumberOfOtherVariableOptions, $2); };
numberOfOtherObjectiveOptions
  : %empty
  | NUMBER_OF_OTHER_OBJECTIVE_OPTIONS_ATT quotedInteger
      { readAttribute(data, kNumberOfOtherObjectiveOptions, $2); };
numberOfOtherConstraintOptions
  : %empty
  | NUMBER_OF_OTHER_CONSTRAINT_OPTIONS_ATT quotedInteger
      { readAttribute(data, kNumberOfOtherConstraintOptions, $2); };

/* Follows the count of a list. */
counted: %empty { data.beginList(); };

/* ---- Values and contents */

nothing: EMPTY_TAG_END | TAG_END END_TAG;

optionalText: nothing { $$ = {}; } | TAG_END PLAIN_TEXT END_TAG { $$ = $2; };

content: CONTENT_TEXT END_TAG;

number: INT_NUMBER | REAL_NUMBER;

integer: INT_NUMBER { $$ = integerOf(data, $1); };

quotedText:    QUOTED_TEXT QUOTE_MARK;
quotedNumber:  QUOTE_MARK number QUOTE_MARK { $$ = $2; };
quotedInteger: QUOTE_MARK integer QUOTE_MARK { $$ = $2; };
