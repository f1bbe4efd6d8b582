/*
 * Pins down the rules that the data model's basic parts keep: who owns an array's memory, what
 * counts as absent, when two objects are equal, and how matrices and bytes are converted. Each
 * test builds its own small values. Refusals come in two kinds that the tests tell apart: a plain
 * result such as false, -1 or an empty optional, and an exception whose text errorOf returns.
 */
#include "common/Base64.h"
#include "common/Equality.h"
#include "common/GeneralWriters.h"
#include "common/MathUtil.h"
#include "common/Model.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::errorOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Array, AdoptsWithoutCopyingAndLeavesBorrowedMemoryAlone) {
  std::vector<int> source = {1, 2};
  const int* memory = source.data();
  Array<int> owner = std::move(source);
  EXPECT_EQ(owner.data(), memory);

  IntVector borrower(Array<int>::borrow(owner));
  EXPECT_FALSE(borrower.ownsArrays());
  EXPECT_EQ(borrower.el.data(), memory);
  EXPECT_TRUE(IntVector(borrower).ownsArrays());

  // Growing must give the borrower its own elements before anything is written; otherwise the 7
  // would also show up in owner.
  borrower.extendIntVector(3);
  borrower.el[0] = 7;
  EXPECT_THAT(borrower.el, ElementsAre(7, 2, 3));
  EXPECT_THAT(owner, ElementsAre(1, 2));
}

TEST(Model, ReachStopsAtTheFirstAbsentPart) {
  std::optional<BasisStatus> status;
  const auto count = [&] {
    return valueOr(reach(status, &BasisStatus::basic, &IntVector::numberOfEl), -1);
  };
  EXPECT_EQ(count(), -1);
  // Now the status exists but its basic list does not, so it is the second step of the path that
  // stops.
  ensure(status);
  EXPECT_EQ(count(), -1);
  ensure(status).addIdx(BasisStatusCode::basic, 4);
  EXPECT_EQ(count(), 1);
}

TEST(Equality, TreatsNanAndAbsenceAsValues) {
  // NaN differs from itself under ==, so IsEqual needs a rule of its own for it.
  const DoubleVector withNan({1, QVNaN()});
  EXPECT_TRUE(withNan.IsEqual(DoubleVector({1, QVNaN()})));
  EXPECT_FALSE(withNan.IsEqual(DoubleVector({1, 0})));

  BasisStatus emptyList;
  emptyList.setIntVector(BasisStatusCode::unknown, {});
  EXPECT_FALSE(emptyList.IsEqual(BasisStatus()));
  EXPECT_TRUE(isEqual(std::optional<TimeSpan>(), std::optional<TimeSpan>()));

  OtherOptionEnumeration a(2);
  OtherOptionEnumeration b = a;
  // The difference sits in the second element; once both counts are 1, it lies beyond the part
  // that is compared.
  b.el[1] = 1;
  EXPECT_FALSE(a.IsEqual(b));
  a.numberOfEl = b.numberOfEl = 1;
  EXPECT_TRUE(a.IsEqual(b));
}

TEST(BasisStatus, KeepsOneListForEachState) {
  BasisStatus status;
  std::vector<int> copy(2);
  EXPECT_EQ(status.getNumberOfEl(3), -1);
  EXPECT_FALSE(status.getIntVector(3, copy));
  status.addIdx(3, 7);
  status.addIdx(3, 9);
  EXPECT_TRUE(status.getIntVector(3, copy));
  EXPECT_THAT(copy, ElementsAre(7, 9));
  EXPECT_THAT(status.atUpper->el, ElementsAre(7, 9));

  // Index 2 is one past the entries 7 and 9. A list never defined gives another message, and codes
  // 0 and 7 belong to no list.
  EXPECT_THAT(errorOf([&] { status.getEl(3, 2); }), HasSubstr("undefined memory"));
  EXPECT_EQ(errorOf([&] { status.getEl(4, 0); }),
            "\"isFree\" index array never defined in routine BasisStatus::getEl()");
  EXPECT_EQ(errorOf([&] { status.addIdx(0, 1); }),
            "Unknown basis status encountered in BasisStatus::addIdx");
  EXPECT_EQ(errorOf([&] { status.getNumberOfEl(7); }),
            "Unknown basis status encountered in getBasisStatusNumberOfEl");
}

TEST(IntVector, ACountBeyondTheElementsIsNeverFollowed) {
  int shortVectors = 0;
  for (int trial = 0; trial < 100; ++trial) {
    IntVector vector;
    vector.setRandom(1, false, -2, -1);
    // Only vectors that claim more elements than they hold matter here; the check after the loop
    // proves that some trials made one.
    if (vector.numberOfEl <= sizeOf(vector.el)) continue;
    ++shortVectors;
    EXPECT_THAT(errorOf([&] { vector.getEl(sizeOf(vector.el)); }), HasSubstr("undefined memory"));
    EXPECT_TRUE(vector.IsEqual(IntVector(vector)));
    EXPECT_THAT(writeIntVectorData(vector, false, true),
                HasSubstr(">" + Base64::encodeArray<int>(vector.el) + "<"));
  }
  EXPECT_GT(shortVectors, 0);
}

std::optional<SparseMatrix> toRowMajor(const std::vector<int>& starts,
                                       const std::vector<int>& rows) {
  const std::vector<double> values = {1, 2, 3, 4, 5};
  return MathUtil::convertLinearConstraintCoefficientMatrixToTheOtherMajor(true, starts, rows,
                                                                           values, 3);
}

TEST(MathUtil, ConvertsToTheOtherMajor) {
  // Column 0 holds 1 and 2 in rows 0 and 2, column 1 holds 3 in row 2, column 2 holds 4 and 5 in
  // rows 0 and 2. By rows that is 1, 4, then nothing, then 2, 3, 5, so the starts are 0, 2, 2, 5.
  const auto matrix = toRowMajor({0, 2, 3, 5}, {0, 2, 2, 0, 2});
  ASSERT_TRUE(matrix);
  EXPECT_FALSE(matrix->columnMajor);
  EXPECT_THAT(matrix->starts, ElementsAre(0, 2, 2, 5));
  EXPECT_THAT(matrix->indexes, ElementsAre(0, 2, 0, 1, 2));
  EXPECT_THAT(matrix->values, ElementsAre(1, 4, 2, 3, 5));
  EXPECT_FALSE(toRowMajor({0}, {0}));
}

TEST(MathUtil, RefusesAMatrixThatPointsOutsideItself) {
  // In turn: an end beyond the five values, a start before the first, and starts that run
  // backwards.
  for (const std::vector<int>& starts : {std::vector{0, 6}, {-1, 5}, {0, 4, 2, 5}}) {
    EXPECT_THAT(errorOf([&] { toRowMajor(starts, {0, 1, 2, 0, 1}); }), HasSubstr("starts"));
  }
  for (const int row : {-1, 3}) {
    EXPECT_THAT(errorOf([&] { toRowMajor({0, 1}, {row}); }), HasSubstr("index"));
  }
}

TEST(Base64, CodesBothWays) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"M", "TQ=="},
                                                       {"Ma", "TWE="},
                                                       {"Man", "TWFu"},
                                                       {{"\xff\0\xfe\x80", 4}, "/wD+gA=="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64::encodeb64(bytes), text);
    EXPECT_EQ(Base64::decodeb64(text), bytes);
  }
  EXPECT_EQ(Base64::decodeb64("TWFuTW"), "Man");
  // Padding ends only its own group of four, so decoding goes on after TQ==. A group that begins
  // with = or NUL ends the whole text, and the last TWFu is not read.
  EXPECT_EQ(Base64::decodeb64("TQ==TWFu=AAATWFu"), "MMan");
  EXPECT_EQ(Base64::decodeb64({"TWFu\0AAATWFu", 12}), "Man");
  // A character outside the alphabet counts as six one bits, so four of them give three bytes of
  // 0xff.
  EXPECT_EQ(Base64::decodeb64(" \xff\n!"), "\xff\xff\xff");
  // The text holds six bytes, 1 0 0 0 2 0; the two that do not fill an int are dropped.
  EXPECT_THAT(Base64::decodeArray<int>("AQAAAAIA"), ElementsAre(1));
}

}  // namespace
}  // namespace qv
