#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/engine_state.h"
#include "engine/lazy_array.h"

namespace sintrel {
namespace {

// Unwritten values read as T{} without taking memory; a write constructs
// every value up to its index as T{}, and only those.
TEST(LazyArray, ReadsZeroUntilWrittenAndConstructsOnlyUpToTheIndexWritten) {
    LazyArray<double, 8193> values;
    const LazyArray<double, 8193>& read_only = values;
    EXPECT_EQ(read_only[8192], 0.0);
    EXPECT_EQ(values.reached(), 0u);
    EXPECT_TRUE(values.reached_values().empty());

    values[5] = 2.5;
    values[3] += 1.0;
    EXPECT_EQ(values.reached(), 6u);
    const std::array<double, 6> expected{0.0, 0.0, 0.0, 1.0, 0.0, 2.5};
    ASSERT_EQ(values.reached_values().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(values.reached_values()[i], expected[i]) << i;
    }
    EXPECT_EQ(read_only[6], 0.0);
    EXPECT_EQ(values.reached(), 6u);  // reading did not construct

    const auto span = values.first(10);
    EXPECT_EQ(span.size(), 10u);
    EXPECT_EQ(span[5], 2.5);
    EXPECT_EQ(span[9], 0.0);

    // Writing beyond the size is refused, not written past the storage.
    EXPECT_THROW(values[8193] = 1.0, std::out_of_range);
    EXPECT_THROW(values.first(8194), std::out_of_range);
    EXPECT_EQ(values.reached(), 10u);

    // Cleared values read as 0 again, also after writing past them anew.
    values.clear();
    EXPECT_EQ(read_only[5], 0.0);
    values[7] = 1.0;
    EXPECT_EQ(read_only[5], 0.0);
    EXPECT_EQ(read_only[7], 1.0);
}

// A slab not reached yet is the cleared slab: fractions 0, asymmetry 1.
TEST(LazyArray, UnreachedValuesOfAClassTypeAreItsDefaultValue) {
    LazyArray<Slab, kMaxSlabs> slabs;
    const auto& read_only = slabs;
    EXPECT_EQ(read_only[2499].asymmetry[9], 1.0);
    slabs[3].composition[0] = 0.5;
    EXPECT_EQ(read_only[1].asymmetry[0], 1.0);
    EXPECT_EQ(read_only[3].asymmetry[0], 1.0);
    EXPECT_EQ(read_only[3].composition[0], 0.5);
}

// Copies hold the same values and are independent; assigning a shorter
// array leaves no value of the longer one behind; moving leaves an empty
// array that reads as zeros.
TEST(LazyArray, CopiesAssignmentsAndMovesKeepTheValues) {
    LazyArray<int, 100> a;
    a[2] = 7;
    LazyArray<int, 100> b = a;
    b[2] = 8;
    EXPECT_EQ(a[2], 7);
    EXPECT_EQ(b[2], 8);

    LazyArray<int, 100> longer;
    longer[50] = 3;
    longer = a;
    EXPECT_EQ(std::as_const(longer)[50], 0);
    EXPECT_EQ(std::as_const(longer)[2], 7);
    EXPECT_TRUE(longer == a);
    EXPECT_FALSE(longer == b);

    LazyArray<int, 100> moved = std::move(b);
    EXPECT_EQ(moved[2], 8);
    EXPECT_EQ(std::as_const(b)[2], 0);  // NOLINT: a moved-from array reads as zeros
    b[1] = 4;                           // and can be written again
    EXPECT_EQ(std::as_const(b)[1], 4);
}

}  // namespace
}  // namespace sintrel
