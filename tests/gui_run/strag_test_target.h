#pragma once

#include <string>
#include <vector>

#include "gui/model/main_parameters.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_tables.h"
#include "tests/gui_model/target_test_tables.h"

// The two-layer target of the engine-input tests:
//   layer 1: Si 1. and O 2. (PCL of O 0.8, asymmetry of O 1.2), 2.2 g/cm3,
//            4 slabs of 2.5E15 atoms/cm2;
//   layer 2: Si 0.33333 and O 1.0-2.0 (PCL of O 0.5-0.9), 2.33 g/cm3,
//            diffusion 12.5, 3 slabs of 10E15 atoms/cm2;
// silicon as the isotope of mass 28, oxygen's stopping corrected by 0.95;
// a 1500 keV helium beam in RBS mode, without the energy-loss choices.
namespace korvane::testing {

struct StragTestCase {
    MainParameters parameters = InitialMainParameters();
    TargetTables target;
    RunSlabPlan plan;
    std::vector<std::string> elements;
};

inline void SetListValue(TargetTables& tables, ElementList list, const std::string& name,
                         const std::string& value) {
    for (ElementListRow& row : tables.List(list)) {
        if (row.name == name) row.value = value;
    }
}

inline StragTestCase TwoLayerCase() {
    StragTestCase c;
    c.target = MakeTarget(
        {{{"Si 1.", "O 2."}, "100", "2.2", "1"}, {{"Si 0.33333", "O 1.0-2.0"}, "50", "2.33", "1"}});
    c.target.SetCell(ElementGrid::Pcl, 2, 0, "O 0.8");
    c.target.SetCell(ElementGrid::Asymmetry, 2, 0, "O 1.2");
    c.target.SetCell(ElementGrid::Pcl, 1, 1, "Si 1.");
    c.target.SetCell(ElementGrid::Pcl, 2, 1, "O 0.5-0.9");
    c.target.SetCell(ElementGrid::Asymmetry, 1, 1, "Si 1.");
    c.target.SetCell(ElementGrid::Asymmetry, 2, 1, "O 1.0");
    c.target.SetDiffusion(1, "12.5");
    RebuildElementLists(c.target);
    SetListValue(c.target, ElementList::MassList, "Si", "28");
    SetListValue(c.target, ElementList::StopCorre, "O", "0.950");
    c.elements = CollectElements(c.target);
    c.plan.layers = {{.slab_thickness = 2.5, .slab_count = 4},
                     {.slab_thickness = 10.0, .slab_count = 3}};
    c.plan.total_slabs = 7;

    MainParameters& p = c.parameters;
    p.mode = MeasurementMode::Rbs;
    p.cross_section = CrossSectionModel::Rutherford;
    p.fraction = FractionModel::Fixed;
    p.stopping_power = StoppingPowerTable::Zig85;
    p.shape = PeakShape::Gaussian;
    p.solid_angle_mode = SolidAngleMode::OnePoint;
    p.pileup = PileupMode::NoPileup;
    p.energy_loss_steps = EnergyLossSteps::StartEnergy;
    p.straggling_propagation = false;
    p.straggling = StragglingModel::BohrRatio;
    p.Text(MainEdit::Z1Number) = "2";
    p.Text(MainEdit::Z1Mass) = "4.002603";
    p.Text(MainEdit::Energy) = "1500";
    p.Text(MainEdit::Theta1) = "0";
    p.Text(MainEdit::Theta2) = "10";
    p.Text(MainEdit::TotalCurrent) = "10";
    return c;
}

}  // namespace korvane::testing
