#include "shell/HelpWindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

HelpWindow::HelpWindow(const QString& helpDir, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ajuda do Quorvel"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({helpDir});
    m_browser->setSource(
        QUrl::fromLocalFile(QDir(helpDir).absoluteFilePath(QStringLiteral("index.html"))));
    layout->addWidget(m_browser);
    // Escape closes it as well (a dialog's reject).
    auto* buttons = new QDialogButtonBox(this);
    m_fechar = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString HelpWindow::helpDirBeside(const QString& programDir) {
    return QDir(programDir).absoluteFilePath(QStringLiteral("help"));
}

}  // namespace quorvel
