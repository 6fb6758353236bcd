#include "common/Collation.h"

namespace quorvel::collation {

QString fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        switch (c.category()) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
                break;
            default:
                out += c;
        }
    }
    return out.toUpper();
}

int compare(const QString& a, const QString& b) {
    const int folded = QString::compare(fold(a), fold(b), Qt::CaseSensitive);
    if (folded != 0)
        return folded;
    return QString::compare(a, b, Qt::CaseSensitive);
}

}  // namespace quorvel::collation
