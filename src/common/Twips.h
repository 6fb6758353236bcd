#pragma once

namespace quorvel {

// Geometry given in twips: 15 twips are one pixel at 96 dpi.
constexpr int twips(int t) {
    return t / 15;
}

}  // namespace quorvel
