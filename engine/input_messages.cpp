#include "engine/input_messages.h"

namespace sintrel {

std::vector<std::string> missing_density_lines() {
    return {
        "Error! There is no deinsity information.",
        "Please input density to the bottom of the number",
        "of layer. ( right edge of asymmetric parameter)",
    };
}

std::vector<std::string> channel_line_help() {
    return {
        "Input Error! Correct line at keV/channel as follows",
        "DELE, IOFFCH, ICHAUT",
        "  DELE : keV/channel",
        "  IOFFCH : offset channel",
        "  ICHAUT :  1->Auto Calc. Offset Channel,2-> Do not Calc. offset",
        "Ex. : 0.04, 0, 1",
    };
}

namespace {

std::vector<std::string> emg_ratio_example() {
    return {
        "Please input Ratio of Exp. Mod. Gaussian to",
        "the 3rd column of straggling parameters",
        "Ex.",
        "0, 0.5,  1.0   Lindhard(0) or Bohr(1), Ratio( Ratio * Omega**2), Ratio(EMG)",
    };
}

std::vector<std::string> with_example(std::string first) {
    std::vector<std::string> lines{std::move(first)};
    for (std::string& line : emg_ratio_example()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::vector<std::string> emg_ratio_help() {
    return with_example("Input Error!");
}

std::vector<std::string> emg_ratio_zero_help() {
    return with_example("Input Error! or Ratio of Exp. Mod. Gaus. = 0.0");
}

std::vector<std::string> detector_geometry_help() {
    return {
        "Input Error!",
        " MODE of large solid angle(LSLDANG) was specified.",
        " However, two input parameters such as a length",
        " between sample and detector and a detector",
        " radius do not exist.",
        " Please input the parameters in a new line after",
        " dose parameters.",
    };
}

std::vector<std::string> pileup_fraction_help() {
    return {
        "Input Error!",
        " MODE of pileup (PILON) was specified.",
        " However, an input parameter related to the",
        " pileup ratio do not exist.",
        " Please input the parameter in a new line after",
        " dose and/or detector length parameters.",
    };
}

std::string read_error_line(const FreeFormatError& error) {
    if (error.kind() == FreeFormatError::Kind::end_of_file) {
        return "Error! The file " + error.file_name() + " ends too early (after line " +
               std::to_string(error.line_number()) + ")";
    }
    return "Error! \"" + error.text() + "\" is not a number in " + error.file_name() + ", line " +
           std::to_string(error.line_number());
}

}  // namespace sintrel
