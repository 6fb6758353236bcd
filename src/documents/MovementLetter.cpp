/*
 * Picks the letter of the first step whose bound is above the value, checking the bounds in rising
 * order; past every bound it gives "E".
 */
#include "documents/MovementLetter.h"

namespace quorvel::documents {

QString letraMovimento(qint64 tpMovUlt) {
    struct Step {
        qint64 below;
        const char* letter;
    };
    static constexpr Step kSteps[] = {{1, " "}, {2, "I"}, {3, "R"}, {5, "A"}};
    for (const Step& s : kSteps) {
        if (tpMovUlt < s.below)
            return QLatin1String(s.letter);
    }
    return QStringLiteral("E");
}

}  // namespace quorvel::documents
