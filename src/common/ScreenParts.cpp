/*
 * Builds the shared parts of a function screen: an enlarged, bold, centred title and a row of
 * buttons aligned to the right.
 */
#include "common/ScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

QLabel* tituloDeTela(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QHBoxLayout* botoesADireita(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch added first takes all the free width, so the buttons that follow sit at the
    // right edge in the order given.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

}  // namespace quorvel
