#include "instance_io/QVnl2qvil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "common/ErrorClass.h"
#include "instance/QVInstance.h"
#include "instance_io/LargeStack.h"
#include "instance_io/Limits.h"

// Last, and in this file only: the library's macros take common words, and most of them stand for
// fields of a variable named `asl`.
#include <nlp.h>

namespace qv {
namespace {

/// The operator numbers of the nl format and, from 76 on, those that the library adds.
enum Operator {
  kPlus = 0,
  kMinus = 1,
  kTimes = 2,
  kDivide = 3,
  kPower = 5,
  kMax = 12,
  kAbs = 15,
  kNegate = 16,
  kSqrt = 39,
  kSin = 41,
  kLog = 43,
  kExp = 44,
  kCos = 46,
  kSum = 54,
  kConstantExponent = 76,
  kSquare = 77,
  kConstantBase = 78,
  kNumber = 80,
  kVariable = 82,
};

/// The library stores entry k in each expression with operator k. It expects evaluation routines
/// here; with numbers in their place the expressions can be told apart.
std::array<efunc*, kVariable + 1> r_ops_int = [] {
  std::array<efunc*, kVariable + 1> table{};
  for (std::uintptr_t k = 0; k < table.size(); ++k) {
    table[k] = reinterpret_cast<efunc*>(k);  // NOLINT(performance-no-int-to-ptr)
  }
  return table;
}();

/// Numbers are smaller records than `expr`; all that the two share is the operator field.
int operatorOf(const expr* e) {
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(reinterpret_cast<const expr_n*>(e)->op));
}

double numberOf(const expr* e) { return clampInfinity(reinterpret_cast<const expr_n*>(e)->v); }

/// A row whose expression is a mere number has that for its constant, and no nonlinear part.
bool isConstant(const cde& row) { return operatorOf(row.e) == kNumber; }
double constantOf(const cde& row) { return isConstant(row) ? numberOf(row.e) : 0; }

/// A file lists a linear coefficient of 0 for a variable that enters the row only nonlinearly.
/// Every other coefficient is the problem's own, however small.
bool isAbsent(double coefficient) { return coefficient == 0; }

ErrorClass unusable(const ASL_fg* asl, const std::string& reason) {
  return ErrorClass("Could not read the nl file " + std::string(filename) + ": " + reason);
}

/// Turns the library's expressions into trees, without recursion. A defined variable is converted
/// once, and its subtree shared by all that use it.
class ExpressionConverter {
 public:
  explicit ExpressionConverter(ASL_fg* asl) : asl(asl), defined_(ncom0 + ncom1) {}

  NodePtr walkTree(const expr* e) {
    NodePtr root;
    pending_.push_back({e, &root});
    while (!pending_.empty()) {
      const Step step = pending_.back();
      pending_.pop_back();
      if (step.completes) {
        step.completes->tree = QVnLNode::share(*step.place);
        step.completes->size = size_ - step.completes->size;
      } else {
        convert(step.source, *step.place);
      }
    }
    return root;
  }

 private:
  struct DefinedVariable {
    bool begun = false;
    NodePtr tree;
    /// The number of its nodes; while it is being converted, of the nodes before it.
    double size = 0;
  };

  /// An expression to convert and the place for its node, or the end of a defined variable.
  struct Step {
    const expr* source;
    NodePtr* place;
    DefinedVariable* completes = nullptr;
  };

  void convert(const expr* e, NodePtr& place) {
    ++size_;
    switch (operatorOf(e)) {
      case kPlus:
        return open(place, NodeCode::plus, std::array{e->L.e, e->R.e});
      case kMinus:
        return open(place, NodeCode::minus, std::array{e->L.e, e->R.e});
      case kTimes:
        return open(place, NodeCode::times, std::array{e->L.e, e->R.e});
      case kDivide:
        return open(place, NodeCode::divide, std::array{e->L.e, e->R.e});
      case kPower:
      case kConstantExponent:
      case kConstantBase:
        return open(place, NodeCode::power, std::array{e->L.e, e->R.e});
      case kSquare:
        return open(place, NodeCode::square, std::array{e->L.e});
      case kAbs:
        return open(place, NodeCode::abs, std::array{e->L.e});
      case kNegate:
        return open(place, NodeCode::negate, std::array{e->L.e});
      case kSqrt:
        return open(place, NodeCode::sqrt, std::array{e->L.e});
      case kSin:
        return open(place, NodeCode::sin, std::array{e->L.e});
      case kLog:
        return open(place, NodeCode::ln, std::array{e->L.e});
      case kExp:
        return open(place, NodeCode::exp, std::array{e->L.e});
      case kCos:
        return open(place, NodeCode::cos, std::array{e->L.e});
      case kSum:
        return open(place, NodeCode::sum, {e->L.ep, e->R.ep});
      case kMax:
        return open(place, NodeCode::max, operandList(e));
      case kVariable:
        return convertVariable(reinterpret_cast<const expr_v*>(e) - var_e, place);
      case kNumber:
        place = makeNumber(numberOf(e));
        return;
      default:
        throw ErrorClass(
            makeStringFromInt("\n\nERROR:  An unsupported operator found, AMPL operator number =  ",
                              operatorOf(e)) +
            "\n");
    }
  }

  /// Makes a node whose operands are converted later, first to last.
  void open(NodePtr& place, NodeCode code, std::span<expr* const> operands) {
    place = makeNode(code);
    place->children.resize(operands.size());
    for (auto k = operands.size(); k-- > 0;) pending_.push_back({operands[k], &place->children[k]});
  }

  static std::vector<expr*> operandList(const expr* e) {
    std::vector<expr*> operands;
    for (const de* d = reinterpret_cast<const expr_va*>(e)->L.d; d->e; ++d)
      operands.push_back(d->e);
    return operands;
  }

  void convertVariable(std::ptrdiff_t position, NodePtr& place) {
    if (position >= 0 && position < n_var) {
      place = makeVariable(position);
      return;
    }
    const std::ptrdiff_t k = position - n_var;
    if (k < 0 || k >= std::ssize(defined_)) throw unusable(asl, "a variable is out of range");
    DefinedVariable& variable = defined_[k];
    if (variable.tree) {
      place = QVnLNode::share(variable.tree);
      size_ += variable.size;
      // Whoever uses the trees visits, and may copy, a shared subtree once for each use.
      requireMemory(size_ * sizeof(QVnLNode));
      return;
    }
    if (variable.begun) throw unusable(asl, "a defined variable depends on itself");
    variable.begun = true;
    variable.size = size_;
    pending_.push_back({nullptr, &place, &variable});
    k < ncom0 ? define(cexps[k], place) : define(cexps1[k - ncom0], place);
  }

  template <class Record>
  void define(const Record& record, NodePtr& place) {
    if (!record.e) throw unusable(asl, "a defined variable has no definition");
    if (record.nlin <= 0) {
      pending_.push_back({record.e, &place});
      return;
    }
    place = makeNode(NodeCode::sum);
    place->children.resize(record.nlin + 1);
    size_ += record.nlin;
    pending_.push_back({record.e, &place->children.back()});
    for (int k = record.nlin; k-- > 0;) convertLinearTerm(record.L[k], place->children[k]);
  }

  void convertLinearTerm(const linpart& term, NodePtr& place) {
    // The term points at the value inside its variable's record.
    const auto* variable = reinterpret_cast<const expr_v*>(
        reinterpret_cast<const char*>(term.v.rp) - offsetof(expr_v, v));
    const std::ptrdiff_t position = variable - var_e;
    if (position >= 0 && position < n_var) {
      place = makeVariable(position, term.fac);
    } else if (position >= 0 && position - n_var < std::ssize(defined_)) {
      place = makeNode(NodeCode::times, makeNumber(term.fac), NodePtr());
      pending_.push_back({reinterpret_cast<const expr*>(variable), &place->children.back()});
    } else {
      throw unusable(asl, "a variable is out of range");
    }
  }

  ASL_fg* asl;
  std::vector<DefinedVariable> defined_;
  std::vector<Step> pending_;
  /// The number of nodes so far, with shared ones counted at each use.
  double size_ = 0;
};

bool canOpen(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

/// What the library calls as it would end the process: back to where the call began.
void jumpBack(void* exit) { std::longjmp(static_cast<Jmp_buf*>(exit)->jb, 1); }

/// The stream opened last before `probe`, which glibc keeps next to it: its list of streams begins
/// with the newest.
std::FILE* newestBefore(std::FILE* probe) { return probe ? probe->_chain : nullptr; }

/// While it lives, the library's failures come back to the program. Left to itself, the library
/// writes why it cannot read a file on its stream Stderr and ends the process; with `err_jmp` and
/// `err_jmp1` set it jumps there instead, leaving behind the streams it had opened. So its messages
/// are taken in here, and the streams it opened and did not close are closed when the read has
/// failed.
class LibraryRead {
 public:
  explicit LibraryRead(ASL_fg* asl) : asl(asl), messages_(open_memstream(&text_, &size_)) {
    std::FILE* probe = std::fopen("/dev/null", "rb");
    newest_ = newestBefore(probe);
    if (probe) std::fclose(probe);
    if (messages_) Stderr = messages_;
  }
  LibraryRead(const LibraryRead&) = delete;
  LibraryRead& operator=(const LibraryRead&) = delete;
  ~LibraryRead() {
    Stderr = standardError_;
    if (messages_) std::fclose(messages_);
    // What it said about a file that it could read, such as a warning, is not lost.
    if (!failed_ && size_ > 0) std::fwrite(text_, 1, size_, stderr);
    std::free(text_);  // open_memstream's buffer
  }

  /// Runs one call of the library; false when the library gave up, and jumped back here. The
  /// frames between are the library's and `call`'s, which must own nothing.
  template <class Call>
  bool succeeds(const Call& call) {
    Jmp_buf exit{};
    // Some of its exits heed the one, some the other; the rest end the process after calling what
    // was registered to be called at its exit.
    err_jmp = err_jmp1 = &exit;
    Exitcall atExit{asl->i.arprev, &jumpBack, &exit};
    asl->i.arprev = &atExit;
    if (setjmp(exit.jb) != 0) {
      err_jmp = err_jmp1 = nullptr;
      asl->i.arprev = atExit.prev;
      return false;
    }
    call();
    err_jmp = err_jmp1 = nullptr;
    asl->i.arprev = atExit.prev;
    return true;
  }

  /// The failure with `reason`, or with what the library said when that is empty.
  [[noreturn]] void fail(std::string reason) {
    failed_ = true;
    closeLeftOverStreams();
    if (reason.empty() && messages_ && std::fflush(messages_) == 0) reason.assign(text_, size_);
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) {
      reason.pop_back();
    }
    throw unusable(asl, reason.empty() ? "the AMPL library could not read it" : reason);
  }

 private:
  void closeLeftOverStreams() const {
    if (!newest_) return;  // without a stream to tell the new ones by, none is closed
    std::FILE* probe = std::fopen("/dev/null", "rb");
    for (std::FILE* stream = newestBefore(probe); stream && stream != newest_;) {
      std::FILE* older = stream->_chain;
      if (stream != messages_) std::fclose(stream);
      stream = older;
    }
    if (probe) std::fclose(probe);
  }

  ASL_fg* asl;
  std::FILE* standardError_ = Stderr;
  char* text_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* messages_;
  std::FILE* newest_ = nullptr;
  bool failed_ = false;
};

/// Opens the file and reads its header. The name is tried with ".nl" appended, then as it is. The
/// library itself falls back to the name as it is only when that ends in ".nl"; for any other, it
/// is handed the name with its terminating zero, so that the ".nl" it appends lies beyond the end.
std::FILE* openNl(ASL_fg* asl, LibraryRead& read, const std::string& fileName) {
  const bool asItIs = !fileName.ends_with(".nl") && !canOpen(fileName + ".nl") && canOpen(fileName);
  const char* name = fileName.c_str();
  const auto length = static_cast<ftnlen>(fileName.size() + (asItIs ? 1 : 0));
  return_nofile = 1;
  std::FILE* file = nullptr;
  if (!read.succeeds([&] { file = jac0dim(name, length); })) read.fail("");
  if (!file) {
    throw ErrorClass("Could not read the nl file " + fileName +
                     ": it cannot be opened: " + std::strerror(errno));
  }
  // The .col and .row files are the name and their extension.
  if (asItIs) stub_end = filename + fileName.size();
  return file;
}

/// The library reads expressions recursively, with a frame of a few hundred bytes for each level;
/// and a level takes at least three bytes of the file.
std::size_t stackFor(const char* path) {
  std::error_code sizeUnknown;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
  return (std::size_t{8} << 20) + (sizeUnknown ? 0 : 128 * size);
}

/// An array for the library to fill, which begins with NaN until it has. ASL_free releases it.
double* unsetArray(ASL_fg* asl, std::size_t size) {
  auto* array = static_cast<double*>(M1alloc((size + 1) * sizeof(double)));
  array[0] = QVNaN();
  return array;
}

/// The library takes the end of the file between any two segments for the end of the problem, and
/// believes the indexes in them.
bool isComplete(ASL_fg* asl) {
  const auto hasExpression = [](const cde& row) { return row.e != nullptr; };
  if (!std::all_of(con_de, con_de + n_con, hasExpression)) return false;
  if (!std::all_of(obj_de, obj_de + n_obj, hasExpression)) return false;
  if ((n_var > 0 && QVIsnan(LUv[0])) || (n_con > 0 && QVIsnan(LUrhs[0]))) return false;

  int objectiveTerms = 0;
  for (int i = 0; i < n_obj; ++i) {
    for (const ograd* term = Ograd[i]; term; term = term->next, ++objectiveTerms) {
      if (term->varno < 0 || term->varno >= n_var) return false;
    }
  }
  if (objectiveTerms < nzo) return false;

  if (nzc == 0) return true;
  if (!A_colstarts || !A_rownos || A_colstarts[0] != 0 || A_colstarts[n_var] != nzc) return false;
  return std::is_sorted(A_colstarts, A_colstarts + n_var + 1) &&
         std::all_of(A_rownos, A_rownos + nzc, [&](int row) { return row >= 0 && row < n_con; });
}

/// The file orders the variables in groups, and in each the integer ones come last.
char variableType(const ASL_fg* asl, int j) {
  const auto amongLast = [j](int count, int end) { return j >= end - count && j < end; };
  if (amongLast(niv, n_var)) return 'I';
  if (amongLast(nbv, n_var - niv)) return 'B';
  return amongLast(nlvbi, nlvb) || amongLast(nlvci, nlvc) || amongLast(nlvoi, nlvo) ? 'I' : 'C';
}

void addVariables(ASL_fg* asl, QVInstance& instance) {
  instance.setVariableNumber(n_var);
  for (int j = 0; j < n_var; ++j) {
    instance.addVariable(j, var_name(j), clampInfinity(LUv[2 * j]), clampInfinity(LUv[2 * j + 1]),
                         variableType(asl, j));
  }
}

void addObjectives(ASL_fg* asl, QVInstance& instance) {
  instance.setObjectiveNumber(n_obj);
  for (int i = 0; i < n_obj; ++i) {
    SparseVector coefficients;
    for (const ograd* term = Ograd[i]; term; term = term->next) {
      if (isAbsent(term->coef)) continue;
      coefficients.indexes.push_back(term->varno);
      coefficients.values.push_back(term->coef);
    }
    instance.addObjective(objectiveIndex(i), "", objtype[i] == 1 ? "max" : "min",
                          constantOf(obj_de[i]), 1, coefficients);
  }
}

void addConstraints(ASL_fg* asl, QVInstance& instance) {
  instance.setConstraintNumber(n_con);
  for (int i = 0; i < n_con; ++i) {
    instance.addConstraint(i, con_name(i), clampInfinity(LUrhs[2 * i]),
                           clampInfinity(LUrhs[2 * i + 1]), constantOf(con_de[i]));
  }
}

void addMatrix(ASL_fg* asl, QVInstance& instance) {
  if (nzc == 0) return;
  const int count = nzc - std::count_if(A_vals, A_vals + nzc, isAbsent);
  Array<double> values(count);
  Array<int> rows(count);
  Array<int> starts(n_var + 1);
  int kept = 0;
  for (int j = 0; j < n_var; ++j) {
    for (int k = A_colstarts[j]; k < A_colstarts[j + 1]; ++k) {
      if (isAbsent(A_vals[k])) continue;
      values[kept] = A_vals[k];
      rows[kept++] = A_rownos[k];
    }
    starts[j + 1] = kept;
  }
  instance.setLinearConstraintCoefficients(count, true, std::move(values), 0, count - 1,
                                           std::move(rows), 0, count - 1, std::move(starts), 0,
                                           n_var);
}

/// Goes by what each row holds: the nonlinear rows need not be the first ones.
void addNonlinearParts(ASL_fg* asl, QVInstance& instance) {
  NonlinearExpressions& parts = *instance.instanceData.nonlinearExpressions;
  ExpressionConverter converter(asl);
  const auto add = [&](int idx, const cde& row) {
    if (isConstant(row)) return;
    appendEntry(parts.numberOfNonlinearExpressions, parts.nl,
                {idx, QVExpressionTree(converter.walkTree(row.e))});
  };
  const bool announce = nlc > 0 || nlo > 0;
  if (announce) std::cout << "WALK THE TREE FOR NONLINEAR CONSTRAINT TERMS:  " << nlc << '\n';
  for (int i = 0; i < n_con; ++i) add(i, con_de[i]);
  if (announce) std::cout << "WALK THE TREE FOR NONLINEAR OBJECTIVE TERMS  " << nlo << '\n';
  for (int i = 0; i < n_obj; ++i) add(objectiveIndex(i), obj_de[i]);
}

}  // namespace

void QVnl2qvil::AslDeleter::operator()(ASL* asl) const { ASL_free(&asl); }

QVnl2qvil::QVnl2qvil(const std::string& fileName) : asl_(ASL_alloc(ASL_read_fg)) {
  auto* asl = reinterpret_cast<ASL_fg*>(asl_.get());
  LibraryRead library(asl);
  std::FILE* file = openNl(asl, library, fileName);
  if (n_cc > 0 || n_lcon > 0) {
    std::fclose(file);
    const std::string kind = n_cc > 0 ? "complementarity" : "logical";
    throw unusable(asl, kind + " constraints are not supported");
  }

  A_vals = unsetArray(asl, nZc);  // this asks for the matrix column by column
  LUv = unsetArray(asl, 2 * static_cast<std::size_t>(n_var));
  LUrhs = unsetArray(asl, 2 * static_cast<std::size_t>(n_con));
  want_derivs = 0;
  asl->I.r_ops_ = r_ops_int.data();
  int readError = ASL_readerr_none;
  bool finished = false;
  // The read runs on a stack of its own, and so must the jump back from it.
  runOnLargeStack(stackFor(filename), [&] {
    finished = library.succeeds([&] { readError = fg_read(file, ASL_return_read_err); });
  });
  asl->I.r_ops_ = nullptr;
  if (!finished || readError != ASL_readerr_none) library.fail("");
  if (!isComplete(asl)) library.fail("it is cut off or inconsistent");
}

QVnl2qvil::~QVnl2qvil() = default;

std::string QVnl2qvil::fileRead(const std::string& fileName) {
  return canOpen(fileName + ".nl") ? fileName + ".nl" : fileName;
}

bool QVnl2qvil::createQVInstance() {
  if (!asl_) return true;
  auto* asl = reinterpret_cast<ASL_fg*>(asl_.get());
  reportingLackOfMemory("convert the nl file", [&] {
    instance = std::make_unique<QVInstance>();
    instance->setInstanceDescription("Generated from AMPL nl file");
    addVariables(asl, *instance);
    addObjectives(asl, *instance);
    addConstraints(asl, *instance);
    addMatrix(asl, *instance);
    addNonlinearParts(asl, *instance);
  });
  asl_.reset();  // its memory is better spent on solving
  return true;
}

}  // namespace qv
