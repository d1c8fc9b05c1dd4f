#include <gtest/gtest.h>
#include "engine/derived_values.h"
#include "engine/run_output.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/diffusion_chain.h"
#include "engine/diffusion_schedule.h"
#include "engine/diffusion_solver.h"
#include "engine/input_reader.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::InputFile;
using testing::make_layer;
using testing::read_file;
using testing::write_file;

constexpr double kAtomsPerUnit = 1e15;  // atoms/cm2 per 1E15 atoms/cm2

struct TableSlab {
    double thickness_1e15;
    std::vector<double> composition;
    double density_g_cm3;
    double diffusion_1e15;
};

struct Stack {
    std::array<ElementColumn, kMaxColumns> columns{};
    std::unique_ptr<SlabTable> table = std::make_unique<SlabTable>();
};

// A slab table with the given slabs and columns 1 .. n holding Z 14, 8, 79, ...
Stack make_stack(const std::vector<TableSlab>& slabs, int column_count) {
    const double zs[] = {14, 8, 79, 26, 6};
    Stack stack;
    for (int column = 0; column < column_count; ++column) stack.columns[column].z = zs[column];
    for (const TableSlab& spec : slabs) {
        Slab& slab = stack.table->slabs[stack.table->slab_count++];
        slab.thickness_atoms_cm2 = spec.thickness_1e15 * kAtomsPerUnit;
        for (std::size_t column = 0; column < spec.composition.size(); ++column)
            slab.composition[column] = spec.composition[column];
        slab.density_g_cm3 = spec.density_g_cm3;
        slab.diffusion_1e15_atoms_cm2 = spec.diffusion_1e15;
    }
    return stack;
}

// sum(t * x) of a column (column kMaxColumns: the density).
double amount(const SlabTable& table, int column) {
    double sum = 0.0;
    for (int slab = 0; slab < table.slab_count; ++slab) {
        const Slab& s = table.slabs[slab];
        sum += s.thickness_atoms_cm2 *
               (column < kMaxColumns ? s.composition[column] : s.density_g_cm3);
    }
    return sum;
}

TEST(DiffusionChain, OneStepSolvesTheTridiagonalSystemByHand) {
    // Two slabs, y = (1, 0). Equal thicknesses 1 and k = 2 on the lower slab:
    // w = 2 / (1 + 1) = 1, and the rows 2 y1' - y2' = 0, 2 y2' - y1' = 1 give
    // y' = (1/3, 2/3).
    {
        const DiffusionChain chain(std::vector<double>{1, 1}, std::vector<double>{0, 2});
        std::vector<double> y{1, 0};
        chain.advance(y);
        EXPECT_NEAR(y[0], 1.0 / 3.0, 1e-15);
        EXPECT_NEAR(y[1], 2.0 / 3.0, 1e-15);
    }
    // Thicknesses 1 and 3, k = 4 on the lower slab (the upper slab's 100 is
    // not used): w = 4 / (1 + 3) = 1; rows 2 y1' - y2' = 0 and
    // 4 y2' - y1' = 1 give y' = (1/7, 2/7), and 1 * 1/7 + 3 * 2/7 = 1.
    {
        const DiffusionChain chain(std::vector<double>{1, 3}, std::vector<double>{100, 4});
        std::vector<double> y{1, 0};
        chain.advance(y);
        EXPECT_NEAR(y[0], 1.0 / 7.0, 1e-15);
        EXPECT_NEAR(y[1], 2.0 / 7.0, 1e-15);
    }
    // Three slabs of thickness 1, k = 2 everywhere (w = 1), y = (0, 1, 0):
    // 2 a - b = 0, -a + 3 b - c = -1 + ... written out:
    //   row 1: 2 y1' - y2' = 0 y1 + 1 y2 = 1
    //   row 2: 3 y2' - y1' - y3' = y1 - y2 + y3 = -1
    //   row 3: 2 y3' - y2' = y2 = 1
    // By symmetry y1' = y3' = (1 + y2') / 2, so 3 y2' - 1 - y2' = -1: y2' = 0,
    // y1' = y3' = 1/2.
    {
        const DiffusionChain chain(std::vector<double>{1, 1, 1}, std::vector<double>{2, 2, 2});
        std::vector<double> y{0, 1, 0};
        chain.advance(y);
        EXPECT_NEAR(y[0], 0.5, 1e-15);
        EXPECT_NEAR(y[1], 0.0, 1e-15);
        EXPECT_NEAR(y[2], 0.5, 1e-15);
    }
}

TEST(DiffusionSchedule, TotalTimeAndDecades) {
    struct Case {
        double thinnest, largest;
        double total_time;
        std::vector<DiffusionDecade> decades;  // first, last, step
        std::vector<double> steps;
    };
    const std::vector<Case> cases{
        // No diffusion: G = 1, one step of one unit.
        {1.0, 0.0, 1, {{1, 1, 1}}, {1}},
        // r = 10 / 0.2 = 50: G = trunc(2500 / 0.2 * 0.25 / 3.1415) + 1
        // = trunc(994.75) + 1 = 995, reached in the third decade.
        {0.2, 10.0, 995, {{1, 9, 1}, {10, 99, 10}, {100, 995, 100}}, {9, 9, 9}},
        // Slabs thinner than 0.2 count as 0.2: the same schedule.
        {0.01, 10.0, 995, {{1, 9, 1}, {10, 99, 10}, {100, 995, 100}}, {9, 9, 9}},
        // r = 2: G = trunc(4 / 0.2 * 0.0795798) + 1 = trunc(1.59) + 1 = 2.
        {1.0, 2.0, 2, {{1, 2, 1}}, {2}},
        // G = 9 ends the first decade exactly: the second runs no step.
        // r^2 = 8.5 * 3.1415 * 0.2 / 0.25 gives trunc(8.5) + 1 = 9.
        {1.0, std::sqrt(8.5 * 3.1415 * 0.2 / 0.25), 9, {{1, 9, 1}, {10, 9, 10}}, {9, 0}},
        // r = 5100: G = trunc(26010000 / 0.2 * 0.25 / 3.1415) + 1
        // = trunc(10349355.4) + 1 = 10349356 (above 9999999): all eight
        // decades, the eighth up to G.
        {1.0,
         5100.0,
         10349356,
         {{1, 9, 1},
          {10, 99, 10},
          {100, 999, 100},
          {1000, 9999, 1000},
          {1e4, 99999, 1e4},
          {1e5, 999999, 1e5},
          {1e6, 9999999, 1e6},
          {1e7, 10349356, 1e7}},
         {9, 9, 9, 9, 9, 9, 9, 1}},
    };
    for (const Case& c : cases) {
        const DiffusionSchedule schedule = diffusion_schedule(c.thinnest, c.largest);
        SCOPED_TRACE(c.largest);
        EXPECT_EQ(schedule.total_time, c.total_time);
        ASSERT_EQ(schedule.decades.size(), c.decades.size());
        for (std::size_t d = 0; d < c.decades.size(); ++d) {
            EXPECT_EQ(schedule.decades[d].first_time, c.decades[d].first_time) << d;
            EXPECT_EQ(schedule.decades[d].last_time, c.decades[d].last_time) << d;
            EXPECT_EQ(schedule.decades[d].time_step, c.decades[d].time_step) << d;
            EXPECT_EQ(schedule.decades[d].step_count(), c.steps[d]) << d;
        }
    }
}

TEST(DiffuseSlabs, NoDiffusionLeavesEverythingAndTheDensityFilesEqual) {
    Stack stack = make_stack({{5.0, {0.3, 0.7}, 19.32, 0.0},
                              {0.1, {1.0, 0.0}, 2.33, 0.0},
                              {7.5, {0.123456789, 0.876543211}, 2.2, 0.0},
                              {0.0, {0.0, 1.0}, 1.0, 0.0}},
                             2);
    const SlabTable before = *stack.table;
    ContextFixture fixture;
    diffuse_slabs(fixture.context(), stack.columns, *stack.table);

    for (int slab = 0; slab < before.slab_count; ++slab) {
        EXPECT_EQ(stack.table->slabs[slab].composition, before.slabs[slab].composition) << slab;
        EXPECT_EQ(stack.table->slabs[slab].density_g_cm3, before.slabs[slab].density_g_cm3);
    }
    const std::string initial = read_file(fixture.folder() / "dens_ini.num");
    EXPECT_EQ(initial, " 1 19.32\n 2 2.33\n 3 2.2\n 4 1\n");
    EXPECT_EQ(read_file(fixture.folder() / "dens_end.num"), initial);
    EXPECT_EQ(fixture.log(), "");
}

// The console program's steps around the diffusion: the input read, the
// densities before, the run's derived values (the diffusion among them),
// the densities after.
void read_and_diffuse(ContextFixture& fixture, EngineState& state) {
    read_input(fixture.context(), state);
    write_density_file(fixture.context(), kInitialDensityFile, state.slabs);
    derive_run_values(state, fixture.context().log);
    write_density_file(fixture.context(), kFinalDensityFile, state.slabs);
}

TEST(DiffuseSlabs, AnInputFileWithoutDiffusionValuesRunsUnchanged) {
    ContextFixture fixture;
    write_file(fixture.folder() / "strag.dat", InputFile{}.text());
    auto state = make_run_state();
    read_and_diffuse(fixture, *state);
    // Au 2 slabs, Si 3 slabs, as written.
    EXPECT_EQ(state->slabs.slabs[1].composition[0], 1.0);
    EXPECT_EQ(state->slabs.slabs[2].composition[0], 0.0);
    EXPECT_EQ(state->slabs.slabs[2].density_g_cm3, 2.33);
    const std::string initial = read_file(fixture.folder() / "dens_ini.num");
    EXPECT_EQ(initial, " 1 19.32\n 2 19.32\n 3 2.33\n 4 2.33\n 5 2.33\n");
    EXPECT_EQ(read_file(fixture.folder() / "dens_end.num"), initial);
}

// Three layers of uneven slabs with diffusion values 4 and 10 on their
// rulers (so D runs 4 .. 10 over the middle layer) and three elements.
Stack three_layer_stack() {
    std::vector<TableSlab> slabs;
    for (int k = 0; k < 6; ++k) slabs.push_back({0.7, {1.0, 0.0, 0.0}, 19.32, 4.0});
    for (int k = 0; k < 5; ++k)
        slabs.push_back({1.3 + 0.1 * k, {0.2, 0.5, 0.3}, 2.2, 4.0 + 1.5 * (k + 1)});
    for (int k = 0; k < 8; ++k) slabs.push_back({0.45, {0.0, 0.0, 1.0}, 7.87, 10.0});
    return make_stack(slabs, 3);
}

TEST(DiffuseSlabs, KeepsTheAmountOfEveryElementAndTheDensity) {
    Stack stack = three_layer_stack();
    const SlabTable before = *stack.table;
    diffuse_slab_profiles(stack.columns, *stack.table);

    for (int column : {0, 1, 2, kMaxColumns}) {
        const double initial = amount(before, column);
        EXPECT_NEAR(amount(*stack.table, column), initial, 1e-12 * initial) << column;
    }
    // The profiles did move: the first element reaches the last slab.
    EXPECT_GT(stack.table->slabs[18].composition[0], 0.01);
    EXPECT_LT(stack.table->slabs[5].composition[0], 0.8);
}

TEST(DiffuseSlabs, AConstantProfileStaysConstant) {
    Stack stack = three_layer_stack();
    for (int slab = 0; slab < stack.table->slab_count; ++slab) {
        stack.table->slabs[slab].composition = {0.25, 0.35, 0.4};
        stack.table->slabs[slab].density_g_cm3 = 3.5;
    }
    diffuse_slab_profiles(stack.columns, *stack.table);
    for (int slab = 0; slab < stack.table->slab_count; ++slab) {
        const Slab& s = stack.table->slabs[slab];
        EXPECT_NEAR(s.composition[0], 0.25, 1e-12) << slab;
        EXPECT_NEAR(s.composition[1], 0.35, 1e-12) << slab;
        EXPECT_NEAR(s.composition[2], 0.4, 1e-12) << slab;
        EXPECT_NEAR(s.density_g_cm3, 3.5, 1e-12) << slab;
    }
}

TEST(DiffuseSlabs, ASharpInterfaceSpreadsAsTheErrorFunction) {
    // Au over Si, 100 slabs of 0.2 (1E15 atoms/cm2) each, the first layer's
    // ruler giving D = 10: the whole stack diffuses with D = 10.
    InputFile input;
    input.layers = {make_layer({"1.0000"}, "0.200000", "100", "19.320000", false, {}, "10.0"),
                    make_layer({"0.0000", "1.0000"}, "0.200000", "100", "2.330000", true)};
    ContextFixture fixture;
    write_file(fixture.folder() / "strag.dat", input.text());
    auto state = make_run_state();
    read_and_diffuse(fixture, *state);

    // Time axis: r = 10 / 0.2 = 50, G = trunc(50^2 / 0.2 * 0.25 / 3.1415) + 1
    // = 995, run as 9 steps of 1, 9 of 10 and 9 of 100 units: 999 units, each
    // worth D^2 / (4 * 3.1415) / G. The integral of the diffusivity:
    const double dt = 10.0 * 10.0 * 0.25 / 3.1415 * 999.0 / 995.0;  // (1E15 atoms/cm2)^2
    const double spread = 2.0 * std::sqrt(dt);                      // 2 sqrt(D t)
    // Fick's solution for an interface at depth 20 between no-flux walls 20
    // away (more than 7 diffusion lengths): x(z) = erfc((z - 20) / spread) / 2,
    // compared at the slab centres. The scheme's error here is about 1.5E-4;
    // the tolerance is 1E-3 of the gold fraction (and that times the density
    // step of the density profile).
    ASSERT_EQ(state->slabs.slab_count, 200);
    double largest_error = 0.0;
    for (int slab = 0; slab < 200; ++slab) {
        const double depth = (slab + 0.5) * 0.2;
        const double gold = 0.5 * std::erfc((depth - 20.0) / spread);
        const Slab& s = state->slabs.slabs[slab];
        EXPECT_NEAR(s.composition[0], gold, 1e-3) << slab;
        EXPECT_NEAR(s.composition[1], 1.0 - gold, 1e-3) << slab;
        EXPECT_NEAR(s.density_g_cm3, 2.33 + (19.32 - 2.33) * gold, 1e-3 * (19.32 - 2.33)) << slab;
        largest_error = std::max(largest_error, std::fabs(s.composition[0] - gold));
    }
    // The interface did spread over several slabs (not a sharp step).
    EXPECT_GT(state->slabs.slabs[85].composition[0], 0.6);
    EXPECT_LT(state->slabs.slabs[85].composition[0], 0.9);
    EXPECT_GT(state->slabs.slabs[114].composition[0], 0.1);
    EXPECT_LT(state->slabs.slabs[114].composition[0], 0.4);
    // Compositions still add up to 1: no warning.
    EXPECT_EQ(fixture.log().find("Warning Composition"), std::string::npos);
    EXPECT_NE(read_file(fixture.folder() / "dens_ini.num"),
              read_file(fixture.folder() / "dens_end.num"));
}

TEST(DiffuseSlabs, ZeroThicknessSlabsTakeNoPart) {
    // The same diffusing stack with and without slabs of thickness 0 (at the
    // top, in the middle, two together, at the bottom). The other slabs are
    // 0.2 thick so that the time axis is the same in both.
    std::vector<TableSlab> plain;
    for (int k = 0; k < 10; ++k)
        plain.push_back({0.2, {k < 5 ? 1.0 : 0.0, k < 5 ? 0.0 : 1.0}, k < 5 ? 19.32 : 2.33, 1.5});
    std::vector<TableSlab> with_empty = plain;
    const TableSlab empty{0.0, {0.6, 0.4}, 5.0, 1.5};
    with_empty.insert(with_empty.begin() + 10, empty);
    with_empty.insert(with_empty.begin() + 5, empty);
    with_empty.insert(with_empty.begin() + 5, empty);
    with_empty.insert(with_empty.begin() + 0, empty);
    // plain slab k sits at with_empty index:
    const std::vector<int> position{1, 2, 3, 4, 5, 8, 9, 10, 11, 12};

    Stack reference = make_stack(plain, 2);
    Stack stack = make_stack(with_empty, 2);
    diffuse_slab_profiles(reference.columns, *reference.table);
    diffuse_slab_profiles(stack.columns, *stack.table);

    for (int k = 0; k < 10; ++k) {
        const Slab& expected = reference.table->slabs[k];
        const Slab& got = stack.table->slabs[position[k]];
        EXPECT_NEAR(got.composition[0], expected.composition[0], 1e-14) << k;
        EXPECT_NEAR(got.composition[1], expected.composition[1], 1e-14) << k;
        EXPECT_NEAR(got.density_g_cm3, expected.density_g_cm3, 1e-12) << k;
    }
    // Diffusion did cross the empty slabs in the middle.
    EXPECT_GT(stack.table->slabs[8].composition[0], 0.05);
    for (int index : {0, 6, 7, 13}) {
        const Slab& s = stack.table->slabs[index];
        EXPECT_EQ(s.composition[0], 0.6) << index;
        EXPECT_EQ(s.composition[1], 0.4) << index;
        EXPECT_EQ(s.density_g_cm3, 5.0) << index;
    }
    for (int column : {0, 1, kMaxColumns}) {
        const double initial = amount(*make_stack(with_empty, 2).table, column);
        EXPECT_NEAR(amount(*stack.table, column), initial, 1e-12 * initial);
    }
}

TEST(DiffuseSlabs, AStackOfEmptySlabsStaysAsItIs) {
    // Nothing but slabs of thickness 0, with diffusion values: no exchange,
    // no division by zero.
    Stack stack = make_stack({{0.0, {1.0, 0.0}, 2.0, 3.0}, {0.0, {0.0, 1.0}, 4.0, 3.0}}, 2);
    diffuse_slab_profiles(stack.columns, *stack.table);
    EXPECT_EQ(stack.table->slabs[0].composition[0], 1.0);
    EXPECT_EQ(stack.table->slabs[1].composition[1], 1.0);
    EXPECT_EQ(stack.table->slabs[1].density_g_cm3, 4.0);
}

TEST(DiffuseSlabs, WarnsOfCompositionsThatNoLongerAddUpToOne) {
    // An empty slab (no element) between two silicon slabs: silicon flows
    // into it, so all three sums move away from 1 (the empty slab's from 0).
    Stack stack =
        make_stack({{1.0, {1.0}, 2.33, 2.0}, {1.0, {0.0}, 2.33, 2.0}, {1.0, {1.0}, 2.33, 2.0}}, 1);
    ContextFixture fixture;
    diffuse_slabs(fixture.context(), stack.columns, *stack.table);
    const std::vector<CompositionWarning> warnings = composition_warnings(*stack.table);
    ASSERT_EQ(warnings.size(), 3u);
    for (int slab = 0; slab < 3; ++slab) {
        EXPECT_EQ(warnings[slab].slab_number, slab + 1);
        EXPECT_EQ(warnings[slab].composition_sum, stack.table->slabs[slab].composition[0]);
    }
    const std::vector<std::string> lines = testing::lines_of(fixture.log());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind(" Warning Composition (RDATA) 2 0.", 0), 0u) << lines[1];

    // Sums within 0.001 of 1, and sums of 0, pass without a warning.
    Stack sums = make_stack({{1.0, {0.6, 0.4}, 1.0, 0.0},
                             {1.0, {0.6, 0.4005}, 1.0, 0.0},
                             {1.0, {0.6, 0.398}, 1.0, 0.0},
                             {1.0, {0.0, 0.0}, 1.0, 0.0},
                             {1.0, {0.7, 0.5}, 1.0, 0.0}},
                            2);
    const std::vector<CompositionWarning> found = composition_warnings(*sums.table);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].slab_number, 3);
    EXPECT_EQ(found[1].slab_number, 5);
    EXPECT_NEAR(found[1].composition_sum, 1.2, 1e-15);
}

}  // namespace
}  // namespace sintrel

namespace sintrel {
namespace {

// A diffusion length of 1E9 (1E15 atoms/cm2) over slabs of 0.2 asks for a
// total time G of about 1E19 units, which the last decade walks in steps of
// 1E7: about 1E12 steps. The solver refuses such work before it starts.
TEST(DiffuseSlabs, WorkBeyondTheStatedSizeIsRefusedBeforeAnyStep) {
    Stack stack = make_stack({{0.2, {1.0, 0.0}, 2.33, 1.0e9}, {0.2, {0.0, 1.0}, 2.2, 1.0e9}}, 2);
    const SlabTable before = *stack.table;
    try {
        diffuse_slab_profiles(stack.columns, *stack.table);
        FAIL() << "the solver took the work";
    } catch (const EngineStop& stop) {
        ASSERT_EQ(stop.lines().size(), 2u);
        EXPECT_EQ(stop.lines()[0].rfind("Error! The diffusion needs", 0), 0u) << stop.lines()[0];
        EXPECT_NE(stop.lines()[0].find("time steps over 2 slabs"), std::string::npos);
        EXPECT_EQ(stop.lines()[1], "Please use shorter diffusion lengths or thicker slabs.");
    }
    for (int slab = 0; slab < 2; ++slab) {
        EXPECT_EQ(stack.table->slabs[slab].composition, before.slabs[slab].composition);
        EXPECT_EQ(stack.table->slabs[slab].density_g_cm3, before.slabs[slab].density_g_cm3);
    }
}

// The same slabs with a length of 100: G = trunc((100 / 0.2)^2 / 0.2 x 0.25 /
// 3.1415) + 1 = 99475, four decades of 9 steps and 9 steps of 10000 to G: 45
// steps, far below the limit; they run.
TEST(DiffuseSlabs, OrdinaryWorkRuns) {
    Stack stack = make_stack({{0.2, {1.0, 0.0}, 2.33, 100.0}, {0.2, {0.0, 1.0}, 2.2, 100.0}}, 2);
    diffuse_slab_profiles(stack.columns, *stack.table);
    // Two equal slabs mixed by a length far beyond their thickness: even.
    EXPECT_NEAR(stack.table->slabs[0].composition[0], 0.5, 1e-6);
    EXPECT_NEAR(stack.table->slabs[1].composition[0], 0.5, 1e-6);
}

}  // namespace
}  // namespace sintrel
