#pragma once

namespace sintrel {

// Bounds of the run state's tables. Every table of the engine is sized by
// these; a table takes its memory at its first write and touches only the
// part a run uses (lazy_array.h).
inline constexpr int kMaxColumns = 10;        // element columns of the composition table
inline constexpr int kMaxIsotopes = 7;        // isotope slots per element column
inline constexpr int kIsotopeTableTopZ = 83;  // isotope.dat covers Z = 1 .. 83
inline constexpr int kMaxSlabs = 2500;        // slabs of the whole target
inline constexpr int kMaxLayerSpectra = 50;   // layers that get their own spectrum
// Channels (energy_scale.h), detector sub-angles (physics/sub_angles.h) and
// pile-up channels (physics/pileup.h) are bounded beside their physics.

// Text limits of the input reader.
inline constexpr int kInputLineLength = 200;   // characters kept of an input line
inline constexpr int kMaxWordsPerLine = 20;    // words kept of an input line
inline constexpr int kWordLength = 30;         // characters kept of a word
inline constexpr int kGradedWordLength = 40;   // characters of a graded word that are cut
inline constexpr int kMaxGradedPieces = 20;    // pieces kept of a graded word
inline constexpr int kGradedPieceLength = 20;  // characters kept of a piece
inline constexpr int kMinGradedPoints = 2;     // a graded value joins 2 ..
inline constexpr int kMaxGradedPoints = 4;     // .. 4 numbers

// Width of the option words ("MEIS    ", "SURFACE ") and of the file names.
inline constexpr int kOptionWordLength = 8;
inline constexpr int kFileNameLength = 256;
inline constexpr int kRawDataNameLength = 30;

}  // namespace sintrel
