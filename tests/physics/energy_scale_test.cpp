#include "engine/energy_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

using Boundaries = std::array<double, kChannelBoundaryCount>;

TEST(EnergyScale, RbsIsLinearFromTheOffsetChannelAndPrintsNothing) {
    EnergyScaleInputs in;
    in.mode = SpectrometerMode::Rbs;
    in.kev_per_channel = 2.0;
    in.offset_channel = 10;
    Boundaries e{};
    std::ostringstream log;
    EXPECT_EQ(build_energy_scale(in, e, log), 10);
    EXPECT_EQ(log.str(), "");
    // E[c] = (c - 10) x 2 keV, in eV; exact in binary for these values.
    EXPECT_DOUBLE_EQ(e[10], 0.0);
    EXPECT_DOUBLE_EQ(e[11], 2000.0);
    EXPECT_DOUBLE_EQ(e[0], -20000.0);
    EXPECT_DOUBLE_EQ(e[8192], 8182.0 * 2000.0);
    EXPECT_DOUBLE_EQ(channel_mid_energy_kev(e, 10), 1.0);
}

TEST(EnergyScale, MeisAutomaticOffsetPutsTheBeamAtTheTopChannel) {
    struct Case {
        double beam_kev;
        double kev_per_channel;
        int expected_offset;  // 8192 - trunc(E0 / k)
    };
    const Case cases[] = {
        {100.0, 0.1, 7192},    // the beam at boundary 8192
        {100.05, 0.1, 7192},   // 1000.5 channels truncate to 1000
        {400.0, 0.04, -1808},  // more channels than the scale holds: a negative offset
    };
    for (const Case& c : cases) {
        EnergyScaleInputs in;
        in.mode = SpectrometerMode::Meis;
        in.kev_per_channel = c.kev_per_channel;
        in.offset_channel = 55;
        in.auto_offset_flag = 1;
        in.incident_energy_ev = c.beam_kev * 1000.0;
        Boundaries e{};
        std::ostringstream log;
        EXPECT_EQ(build_energy_scale(in, e, log), c.expected_offset) << c.beam_kev;
        EXPECT_EQ(log.str(), " Offset Channel : " + std::to_string(c.expected_offset) + "\n");
        const double top_kev = (8192 - c.expected_offset) * c.kev_per_channel;
        EXPECT_NEAR(e[8192], top_kev * 1000.0, 1e-6) << c.beam_kev;
    }
}

TEST(EnergyScale, MeisWithoutAutomaticOffsetKeepsAndPrintsTheGivenOffset) {
    EnergyScaleInputs in;
    in.mode = SpectrometerMode::Meis;
    in.kev_per_channel = 0.1;
    in.offset_channel = 100;
    in.auto_offset_flag = 2;
    in.incident_energy_ev = 100000.0;
    Boundaries e{};
    std::ostringstream log;
    EXPECT_EQ(build_energy_scale(in, e, log), 100);
    EXPECT_EQ(log.str(), " Offset Channel : 100\n");
    EXPECT_NEAR(e[100], 0.0, 1e-9);
    EXPECT_NEAR(e[200], 10000.0, 1e-6);
}

TEST(EnergyScale, SorisGivesVoltageOverRatioAtChannel256AndFalls) {
    EnergyScaleInputs in;
    in.mode = SpectrometerMode::Soris;
    in.toroidal_voltage_kv = 9.3;
    in.voltage_ratio_kv_per_kev = 0.1589;
    Boundaries e{};
    std::ostringstream log;
    build_energy_scale(in, e, log);
    // f(256) = 0.15496 to 7.5E-7, so E[256] = V / r keV = 58.5274 keV.
    EXPECT_NEAR(e[256], 9.3 / 0.1589 * 1000.0, 58527.4 * 1e-5);
    for (int c = 0; c < 512; ++c) ASSERT_GT(e[c], e[c + 1]) << c;

    // The printed region and channel widths are those of the scale.
    std::istringstream lines(log.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, " Spectral Region");
    double low_kev = 0, high_kev = 0;
    std::string unit;
    std::getline(lines, line);
    std::istringstream(line) >> low_kev >> high_kev >> unit;
    EXPECT_NEAR(low_kev, e[512] / 1000.0, 1e-6);
    EXPECT_NEAR(high_kev, e[0] / 1000.0, 1e-6);
    EXPECT_EQ(unit, "(keV)");
    std::getline(lines, line);
    EXPECT_EQ(line, "");
    const struct {
        int channel;
        const char* text;
    } widths[] = {{511, "eV / Channel (at 511 Channel)"},
                  {255, "eV / Channel (at 255 Channel)"},
                  {0, "eV / Channel (at 0 Channel)"}};
    for (const auto& w : widths) {
        ASSERT_TRUE(std::getline(lines, line));
        double width_ev = 0;
        std::istringstream(line) >> width_ev;
        EXPECT_NEAR(width_ev, e[w.channel] - e[w.channel + 1], 1e-6);
        EXPECT_NE(line.find(w.text), std::string::npos) << line;
    }
}

// Helium of 2 keV, 710 mm flight path, 10 ns per channel.
EnergyScaleInputs caiciss_inputs(double seconds_per_channel) {
    EnergyScaleInputs in;
    in.mode = SpectrometerMode::Caiciss;
    in.seconds_per_channel = seconds_per_channel;
    in.flight_path_cm = 71.0;
    in.incident_energy_ev = 2000.0;
    in.projectile_mass_amu = 4.0026;
    return in;
}

TEST(EnergyScale, CaicissChannelsFollowTheTimeOfFlight) {
    const EnergyScaleInputs in = caiciss_inputs(10e-9);
    Boundaries e{};
    std::ostringstream log;
    build_energy_scale(in, e, log);
    EXPECT_EQ(log.str(), "");

    // Independent check: an ion of energy E(c) that flew L1 at the beam
    // speed and L2 at its own speed arrives at time c x tau.
    const double mass_g = 4.0026 * 1.6605402e-24;
    const double erg_per_ev = 1.6021e-12;
    const double l1 = 71.0 + 0.16, l2 = l1 - 18.26;
    const double beam_speed = std::sqrt(2.0 * 2000.0 * erg_per_ev / mass_g);
    const double beam_time = (l1 + l2) / beam_speed;
    const int beam_channel = static_cast<int>(beam_time / 10e-9);
    ASSERT_EQ(beam_channel, 399);  // 3.99 microseconds
    for (int c : {beam_channel - 1, beam_channel, 500, 1000, 4000, 8192}) {
        const double speed = std::sqrt(2.0 * e[c] * erg_per_ev / mass_g);
        EXPECT_NEAR(l1 / beam_speed + l2 / speed, c * 10e-9, 1e-9 * c * 10e-9) << c;
    }
    // Channels earlier than k0 = i0 - 1 share its energy, above the beam's.
    EXPECT_EQ(e[0], e[beam_channel - 1]);
    EXPECT_EQ(e[200], e[beam_channel - 1]);
    EXPECT_GT(e[beam_channel - 1], 2000.0);
    EXPECT_LT(e[beam_channel + 1], 2000.0);
    for (int c = beam_channel - 1; c < 8192; ++c) ASSERT_GT(e[c], e[c + 1]) << c;
}

TEST(EnergyScale, CaicissOutsideTheTimeWindowStaysFinite) {
    // 0.1 ns per channel: the beam arrives after channel 8192, every
    // channel is earlier than any scattered ion (flat scale: no counts).
    // 10 us per channel: the beam arrives in channel 0, and channel 0 is
    // even earlier than the incident leg.
    for (double tau : {0.1e-9, 10e-6}) {
        Boundaries e{};
        std::ostringstream log;
        build_energy_scale(caiciss_inputs(tau), e, log);
        for (int c = 0; c <= 8192; ++c) {
            ASSERT_TRUE(std::isfinite(e[c]) && e[c] > 0.0) << tau << " " << c;
            if (c > 0) {
                ASSERT_LE(e[c], e[c - 1]) << tau << " " << c;
            }
        }
    }
    Boundaries flat{};
    std::ostringstream log;
    build_energy_scale(caiciss_inputs(0.1e-9), flat, log);
    EXPECT_EQ(flat[0], flat[8192]);
    // Channel 0 (time 0) is before the ion reaches the sample: it takes the
    // energy of channel 1, the first with a positive time after it.
    Boundaries coarse{};
    build_energy_scale(caiciss_inputs(10e-6), coarse, log);
    EXPECT_EQ(coarse[0], coarse[1]);
    EXPECT_GT(coarse[1], coarse[2]);
}

TEST(EnergyScale, ParametersThatCannotDefineAScaleStopTheRun) {
    std::vector<EnergyScaleInputs> bad;
    EnergyScaleInputs rbs;
    rbs.mode = SpectrometerMode::Rbs;
    rbs.kev_per_channel = 0.0;
    bad.push_back(rbs);
    EnergyScaleInputs meis = rbs;
    meis.mode = SpectrometerMode::Meis;
    meis.kev_per_channel = -0.1;
    bad.push_back(meis);
    EnergyScaleInputs soris;
    soris.mode = SpectrometerMode::Soris;
    soris.toroidal_voltage_kv = 9.3;
    soris.voltage_ratio_kv_per_kev = 0.0;
    bad.push_back(soris);
    EnergyScaleInputs short_flight = caiciss_inputs(10e-9);
    short_flight.flight_path_cm = 18.0;  // L2 would be negative
    bad.push_back(short_flight);
    EnergyScaleInputs no_time = caiciss_inputs(0.0);
    bad.push_back(no_time);
    for (const EnergyScaleInputs& in : bad) {
        Boundaries e{};
        std::ostringstream log;
        EXPECT_THROW(build_energy_scale(in, e, log), EngineStop);
    }
}

TEST(EnergyScale, ChannelOfEnergyBisectsRisingAndFallingScales) {
    std::vector<double> rising(kChannelBoundaryCount);
    std::vector<double> falling(kChannelBoundaryCount);
    for (int c = 0; c < kChannelBoundaryCount; ++c) {
        rising[c] = 1000.0 * c;             // channel c spans c to c+1 keV
        falling[c] = 1000.0 * (10000 - c);  // channel c spans 10000-c down to 9999-c keV
    }
    const struct {
        double energy_ev;
        int rising_channel;
        int falling_channel;
    } cases[] = {
        {-5.0, 0, 8192},  // below both scales
        {0.0, 0, 8192},          {2500.5, 2, 8192},
        {3000.0, 3, 8192},  // a boundary belongs to the channel above it
        {5000000.0, 5000, 5000}, {5000000.5, 5000, 4999},
        {8191999.0, 8191, 1808}, {8192000.0, 8192, 1808},
        {1.0e9, 8192, 0},  // above both scales
    };
    for (const auto& c : cases) {
        EXPECT_EQ(channel_of_energy(rising, c.energy_ev), c.rising_channel) << c.energy_ev;
        EXPECT_EQ(channel_of_energy(falling, c.energy_ev), c.falling_channel) << c.energy_ev;
    }
}

TEST(EnergyScale, LastChannelDependsOnTheMode) {
    EXPECT_EQ(last_channel_of_mode(SpectrometerMode::Rbs), 8191);
    EXPECT_EQ(last_channel_of_mode(SpectrometerMode::Meis), 8191);
    EXPECT_EQ(last_channel_of_mode(SpectrometerMode::Caiciss), 8191);
    EXPECT_EQ(last_channel_of_mode(SpectrometerMode::Soris), 511);
}

}  // namespace
}  // namespace sintrel
