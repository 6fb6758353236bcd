/*
 * Builds the main window: a banner with help, and a fixed area with frmMestre on the left and
 * either the picture panel or one function screen on the right. Screens come from factories
 * registered per menu button. openScreen builds one, showRight puts it in place of the previous
 * one, and screenGone brings back the picture and calls frmMestre::screenClosed once the screen is
 * destroyed. start runs Startup, then either sets frmMestre's locked state or fills it with the
 * subgroups. F1 opens help for the screen at work.
 */
#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

#include "common/Twips.h"
#include "session/Regional.h"
#include "session/Sessao.h"
#include "session/Startup.h"
#include "shell/HelpWindow.h"
#include "shell/frmMestre.h"

namespace quorvel {

namespace {

// The picture panel shown at the right while no function screen is open.
class frmFigura : public QWidget {
public:
    explicit frmFigura(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("frmFigura"));
        // The panel has the size of the right-hand slot that function screens take, given in
        // twips.
        setFixedSize(twips(6300), twips(7100));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x1b, 0x3f, 0x73));
        g.setColorAt(1, QColor(0x4a, 0x7d, 0xb8));
        p.fillRect(rect(), g);
        p.setPen(QPen(QColor(255, 255, 255, 60), 10));
        p.drawEllipse(QPoint(width() / 2, height() / 2 - 30), 110, 110);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPointSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, height() / 2 - 70, width(), 60), Qt::AlignCenter,
                   QStringLiteral("QUORVEL"));
        f.setPointSize(11);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(0, height() / 2 - 10, width(), 30), Qt::AlignCenter,
                   QStringLiteral("Movimentação Eletrônica de Segurados"));
        p.drawText(QRect(0, height() - 40, width(), 30), Qt::AlignCenter,
                   QStringLiteral("TREVALINOS"));
    }
};

}  // namespace

MainFrame::MainFrame(Sessao& s, QString helpDir, QWidget* parent)
    : QMainWindow(parent), m_s(s), m_helpDir(std::move(helpDir)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(kAppCaption);

    auto* banner = addToolBar(QStringLiteral("banner"));
    banner->setObjectName(QStringLiteral("banner"));
    banner->setMovable(false);
    banner->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* help = banner->addAction(QStringLiteral("Ajuda (F1)"));
    help->setToolTip(QStringLiteral("Ajuda (F1)"));
    connect(help, &QAction::triggered, this, &MainFrame::showHelp);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Application-wide context, so F1 works while any window of the program is active.
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &MainFrame::showHelp);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("area"));
    setCentralWidget(m_area);
    m_mestre = new frmMestre(m_s, m_area);
    m_mestre->move(0, 0);
    m_figura = new frmFigura(m_area);
    m_figura->move(twips(5600), 0);
    // The area fits the 5600-twip left side and the 6300-twip right slot side by side.
    m_area->setMinimumSize(twips(5600 + 6300), twips(7100));

    connect(m_mestre, &frmMestre::quitRequested, this, &QWidget::close);
    connect(m_mestre, &frmMestre::openScreen, this, &MainFrame::openScreen);
    connect(m_mestre, &frmMestre::newSubgroupReleased, this, &MainFrame::openNewSubgroupLoad);
}

void MainFrame::registerScreen(MainMenu::Button b, ScreenFactory make) {
    // Registering the same button again replaces its factory.
    m_factories[b] = std::move(make);
    m_mestre->setScreenAvailable(b, true);
}

void MainFrame::openScreen(MainMenu::Button b) {
    const auto it = m_factories.find(b);
    if (it == m_factories.end()) {
        // Without a factory, or when the factory returns null, frmMestre gets screenClosed at
        // once, as if a screen had opened and closed.
        m_mestre->screenClosed();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* screen = it->second(m_s);
    QApplication::restoreOverrideCursor();
    if (!screen) {
        m_mestre->screenClosed();
        return;
    }
    showRight(screen);
    // frmMestre stays disabled until the screen is destroyed and screenGone calls screenClosed.
    m_mestre->setEnabled(false);
}

void MainFrame::openNewSubgroupLoad() {
    // Without a Conexao factory, the user is told and nothing opens.
    if (m_factories.count(MainMenu::Button::Conexao) == 0) {
        m_s.ui.message(QStringLiteral("A carga inicial do novo subgrupo ainda não está disponível "
                                      "nesta versão. O código ficou gravado em LIBERADO.TXT."),
                       Icon::Warning, kTitle);
        return;
    }
    openScreen(MainMenu::Button::Conexao);
}

void MainFrame::screenGone(QObject* screen) {
    // The destruction of a screen that is no longer the current one is ignored, so the picture
    // does not come back over its successor.
    if (m_right && m_right != screen)
        return;  // another screen took its place
    m_right = nullptr;
    m_figura->show();
    m_mestre->screenClosed();
}

bool MainFrame::start(Startup& startup) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Startup::Outcome outcome = startup.run();
    QApplication::restoreOverrideCursor();
    switch (outcome) {
        case Startup::Outcome::Ended:
            return false;
        case Startup::Outcome::Locked:
            // After the locked state, the connection screen opens only when a Conexao factory was
            // registered before start.
            m_mestre->setLockedState();
            // Only the connection screen works until the updates are in place.
            if (m_factories.count(MainMenu::Button::Conexao) > 0)
                openScreen(MainMenu::Button::Conexao);
            return true;
        case Startup::Outcome::Ready:
            break;
    }
    const SubgroupList& list = startup.subgroups();
    // The test caption is set only when the single installed subgroup is the test code.
    if (list.testCaption)
        setWindowTitle(kTestCaption);
    m_mestre->showSubgroups(list);
    return true;
}

void MainFrame::showRight(QWidget* screen) {
    // The old screen is disconnected before deleteLater, so its destruction does not run
    // screenGone and bring the picture back over the new screen.
    if (m_right && m_right != screen) {
        QWidget* old = m_right;
        m_right = nullptr;
        disconnect(old, &QObject::destroyed, this, nullptr);
        old->deleteLater();
    }
    // Showing the current screen again does not connect its destroyed signal a second time.
    const bool fresh = screen && screen != m_right;
    m_right = screen;
    if (fresh) {
        // A screen that takes another's place closes the same way.
        connect(screen, &QObject::destroyed, this, [this, screen] { screenGone(screen); });
    }
    if (screen) {
        screen->setParent(m_area);
        screen->setGeometry(twips(5600), 0, twips(6300), twips(7100));
        screen->show();
        m_figura->hide();
    } else {
        // A null screen clears the slot and shows the picture again.
        m_figura->show();
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The default locale saved by Salva_Regional is put back when the main window closes.
    Restaura_Regional();
    QMainWindow::closeEvent(event);
}

QWidget* MainFrame::screenAtWork() const {
    // Screens stand in the area side by side or over one another (the
    // consultation, the print screen and the invoice viewer open over the
    // screen that called them): the one with the focus is at work unless a
    // screen raised after it covers it; then the one on top is. The main
    // screen only when no other is open.
    QList<QWidget*> screens;
    for (QObject* o : m_area->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Only visible child screens count; frmMestre, the picture panel and separate windows are
        // left out. children() follows stacking order, so a later entry lies over an earlier one.
        if (w && w != m_figura && w != m_mestre && w->isVisible() && !w->isWindow())
            screens.append(w);
    }
    if (screens.isEmpty())
        screens.append(m_mestre);
    QWidget* focus = QApplication::focusWidget();
    // The focus widget itself is returned, not its screen, so pageFor walks up from the exact
    // place where the user is.
    for (qsizetype i = 0; focus && i < screens.size(); ++i) {
        if (screens.at(i) != focus && !screens.at(i)->isAncestorOf(focus))
            continue;
        const QRect r = screens.at(i)->geometry();
        bool covered = false;
        for (qsizetype j = i + 1; j < screens.size(); ++j)
            covered = covered || screens.at(j)->geometry().intersects(r);
        if (!covered)
            return focus;
    }
    // When the focus lies outside every screen, or each screen holding it is covered, the topmost
    // screen is taken.
    return screens.back();
}

void MainFrame::showHelp() {
    auto* w = new HelpWindow(m_helpDir, HelpWindow::pageFor(m_helpDir, screenAtWork()), this);
    // Each F1 makes a new dialog that deletes itself on close, so several can be open at once.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

}  // namespace quorvel
