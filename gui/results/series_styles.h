#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gui/results/element_slots.h"

// How the results window draws its series: the colour of each element and
// experimental slot, and the look of the total and pile-up spectra.
namespace korvane {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Line colour of element slot k on every chart (and of region markers).
inline constexpr std::array<Rgb, kElementSlotCount> kElementLineColours{{
    {0, 0, 255},
    {0, 255, 0},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 0},
    {127, 0, 0},
    {0, 0, 127},
    {0, 127, 0},
    {127, 0, 127},
    {127, 0, 127},
}};

// Point colour of experimental slot k.
inline constexpr std::array<Rgb, kElementSlotCount> kExperimentalPointColours{{
    {0, 0, 0},
    {255, 0, 0},
    {0, 0, 255},
    {0, 255, 0},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 0},
    {127, 0, 0},
    {0, 0, 127},
    {0, 127, 0},
}};

inline constexpr Rgb kTotalColour{255, 0, 0};
inline constexpr int kTotalPenWidth = 2;
inline constexpr std::string_view kTotalSeriesTitle = "Total  ";
inline constexpr Rgb kPileupColour{0, 0, 0};
inline constexpr int kPileupPenWidth = 1;
inline constexpr std::string_view kPileupSeriesTitle = "pileup";
// Element series on the composition charts.
inline constexpr int kDepthProfilePenWidth = 2;
// Experimental points: circles of 2 by 2 pixels until the user picks a size.
inline constexpr int kExperimentalPointSize = 2;

}  // namespace korvane
