#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace quorvel {

// The program's own HTML help, from the "help" folder beside the program.
// Each screen has its page there, named after the screen's object name
// ("frmConexao.html"), and index.html lists every page.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const QString& helpDir, QWidget* parent = nullptr)
        : HelpWindow(helpDir, QStringLiteral("index.html"), parent) {}
    HelpWindow(const QString& helpDir, const QString& page, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }
    QPushButton* fechar() const { return m_fechar; }

    static QString helpDirBeside(const QString& programDir);
    // The page of the innermost screen that holds WIDGET and has one;
    // index.html when none has.
    static QString pageFor(const QString& helpDir, const QWidget* widget);

private:
    QTextBrowser* m_browser;
    QPushButton* m_fechar;
};

}  // namespace quorvel
