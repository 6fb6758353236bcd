#pragma once

namespace quorvel {

// Qt's own dialogs (print, file, the standard buttons) in Brazilian
// Portuguese, like every screen of the program. False when Qt's
// translations are not installed: the dialogs then stay in English.
bool instalarTraducoesDoQt();

}  // namespace quorvel
