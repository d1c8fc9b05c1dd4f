#pragma once

#include "engine/sintrel.h"

// The input of examples/rbs-au-si built in code: 2 MeV 4He RBS on
// 100E15 atoms/cm2 of gold over 4000E15 atoms/cm2 of silicon.
sintrel::RunInput rbs_au_si_input();
