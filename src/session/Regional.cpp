/*
 * Keeps one saved copy of the process's default QLocale in a function-local optional, which
 * Salva_Regional fills, Ajusta_Regional leaves alone and Restaura_Regional empties.
 */
#include "session/Regional.h"

#include <QLocale>
#include <optional>

namespace quorvel {

namespace {
std::optional<QLocale>& saved() {
    static std::optional<QLocale> locale;
    return locale;
}
}  // namespace

void Salva_Regional() {
    if (!saved())
        saved() = QLocale();
}

void Ajusta_Regional() {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    if (QLocale() != brazil)
        QLocale::setDefault(brazil);
}

void Restaura_Regional() {
    if (!saved())
        return;
    QLocale::setDefault(*saved());
    // Emptying it lets a later Salva_Regional save again.
    saved().reset();
}

}  // namespace quorvel
