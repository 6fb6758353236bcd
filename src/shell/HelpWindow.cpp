/*
 * Shows the program's HTML help in a dialog that holds a text browser and a close button. It finds
 * the page for a widget by walking up its parents to the first frm-named screen that has a page
 * file.
 */
#include "shell/HelpWindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

HelpWindow::HelpWindow(const QString& helpDir, const QString& page, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ajuda do Quorvel"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    // External links are not handed to the system's browser.
    m_browser->setOpenExternalLinks(false);
    // The search path lets relative links and images resolve inside the help folder.
    m_browser->setSearchPaths({helpDir});
    m_browser->setSource(QUrl::fromLocalFile(QDir(helpDir).absoluteFilePath(page)));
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

QString HelpWindow::pageFor(const QString& helpDir, const QWidget* widget) {
    const QDir dir(helpDir);
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        // Object names are ours, but a page name must stay a bare name.
        if (!name.startsWith(QStringLiteral("frm")) || name.contains(QLatin1Char('/')))
            continue;
        const QString page = name + QStringLiteral(".html");
        // A screen without its own page passes the search to its parent, so the innermost screen
        // that has a page wins.
        if (QFileInfo::exists(dir.filePath(page)))
            return page;
    }
    return QStringLiteral("index.html");
}

}  // namespace quorvel
