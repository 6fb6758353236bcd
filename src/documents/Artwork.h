#pragma once

#include <QImage>

namespace quorvel::documents {

// The two logos of the printed documents, our own drawings. Each is one
// image for the whole run, so a PDF holds it once however many pages use it.
const QImage& makerLogo();    // TREVALINOS
const QImage& insurerLogo();  // Nortavia
const QImage& scissors();     // the cut mark of the slips, blades to the left

}  // namespace quorvel::documents
