#pragma once

namespace quorvel {

class MainFrame;

// The composition root of the screens: tells the frame how each toolbar
// button's screen is made. Buttons without a screen stay disabled.
void registrarTelas(MainFrame& frame);

}  // namespace quorvel
