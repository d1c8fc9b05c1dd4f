#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file stem under which the engine writes the results of an element
// column: the atomic number in two digits ("08", "14"), followed by a letter
// when several columns hold the same element ("14a", "14b", "14c").
namespace korvane {

// The element part of a name: up to its first "_" ("Si_a" -> "Si").
std::string_view NameBase(std::string_view name);

// The key of every name, in order. Names of the same base share its atomic
// number (SymbolToZ; 0 for a base that is no element symbol) and get the
// letters a, b, c, ... in list order when there is more than one of them.
std::vector<std::string> FileKeys(const std::vector<std::string>& names);

}  // namespace korvane
