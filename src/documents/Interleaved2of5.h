#pragma once

#include <QString>
#include <vector>

namespace quorvel::documents {

class Page;

// Interleaved 2 of 5, drawn as filled bars: no bar-code font is needed.
namespace i2of5 {

// One narrow module, 1/100 inch, in twips; a wide element is three.
inline constexpr double kModulo = 14.4;
inline constexpr int kLargo = 3;
// 13 mm.
inline constexpr int kAltura = 737;

// The widths, in modules, of the elements of DIGITS (an even count of
// '0'-'9'), bar first and then alternating: the start pattern, each pair
// with its first digit in the bars and its second in the spaces, the stop
// pattern.
std::vector<int> modulos(const QString& digits);

// Draws DIGITS with the left edge of the first bar at X and the bars' top
// at Y. Each edge is rounded to the nearest twip from its exact place, so
// the widths never drift along the code.
void desenhar(Page& page, int x, int y, const QString& digits);

}  // namespace i2of5

}  // namespace quorvel::documents
