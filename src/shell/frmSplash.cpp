/*
 * Shows a modal dialog with the product name, a subtitle, a maker line, a version line and an OK
 * button. Return or Enter accepts it. Any other key that types a character rejects it. Keys that
 * type nothing, such as arrows or Shift, get the dialog's default handling.
 */
#include "shell/frmSplash.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/Startup.h"

namespace quorvel {

frmSplash::frmSplash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(kAppCaption);
    // Removes the title bar's context-help button, so only the close button remains.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 20);
    layout->setSpacing(10);

    auto* product = new QLabel(QStringLiteral("QUORVEL"), this);
    QFont big = product->font();
    big.setPointSize(26);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    product->setStyleSheet(QStringLiteral("color: #1b3f73;"));

    auto* subtitle = new QLabel(QStringLiteral("Movimentação Eletrônica de Segurados"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    auto* maker = new QLabel(QStringLiteral("TREVALINOS"), this);
    QFont bold = maker->font();
    bold.setBold(true);
    maker->setFont(bold);
    maker->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Versão 8.1"), this);
    version->setAlignment(Qt::AlignCenter);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // OK is the default button and also closes on click, so the mouse and the keyboard both accept
    // the dialog.
    ok->setDefault(true);
    ok->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    layout->addWidget(product);
    layout->addWidget(subtitle);
    layout->addSpacing(8);
    layout->addWidget(maker);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignCenter);
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Both the main Return key and the keypad Enter key accept.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Only keys that type something count, as on a character key press.
    if (!event->text().isEmpty()) {
        // Any character key, a space included, closes the dialog as rejected rather than accepted.
        reject();
        return;
    }
    // Keys with no text fall through to QDialog, which handles keys such as Escape.
    QDialog::keyPressEvent(event);
}

}  // namespace quorvel
