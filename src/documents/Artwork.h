#pragma once

#include <QImage>
#include <QSize>

namespace quorvel::documents {

// The two logos of the printed documents, our own drawings. Each is one
// image for the whole run, so a PDF holds it once however many pages use it.
const QImage& makerLogo();    // TREVALINOS
const QImage& insurerLogo();  // Nortavia
const QImage& scissors();     // the cut mark of the slips, blades to the left

// The maker's logo painted "at its own size", in twips.
inline constexpr QSize kLogoFabricante{2200, 700};

}  // namespace quorvel::documents
