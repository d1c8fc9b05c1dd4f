#pragma once

namespace korvane {

// A point in a window or image, in whole pixels from its top-left corner
// (y grows downwards).
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

}  // namespace korvane
