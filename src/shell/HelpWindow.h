#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace quorvel {

// The program's own HTML help, from the "help" folder beside the program.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const QString& helpDir, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }
    QPushButton* fechar() const { return m_fechar; }

    static QString helpDirBeside(const QString& programDir);

private:
    QTextBrowser* m_browser;
    QPushButton* m_fechar;
};

}  // namespace quorvel
