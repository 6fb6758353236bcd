/*
 * Shows the UserInteraction messages, questions, status text, wait cursor and progress as Qt
 * dialogs under a parent widget. Each box forces an arrow cursor while open and restores the
 * previous one after, so it pairs with setBusy's wait cursor. Only one progress dialog exists at a
 * time: starting one ends the last, and the destructor ends any left open. endProgram only records
 * the code and asks the event loop to exit; callers check endRequested to stop their own work.
 */
#include "common/QtInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace quorvel {

namespace {
// Icon::None and any value outside the switch fall through to NoIcon.
QMessageBox::Icon toQt(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A box "without a title of its own" shows the program's name.
QString titleOf(const QString& title) {
    // An empty title takes the application's name, so the name must be set before the first box.
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// The dialogs keep the CR LF of the texts; Qt wants plain LF.
QString forDisplay(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
}  // namespace

QtInteraction::~QtInteraction() {
    progressEnd();
}

void QtInteraction::message(const QString& text, Icon icon, const QString& title) {
    QMessageBox box(toQt(icon), titleOf(title), forDisplay(text), QMessageBox::Ok, m_parent);
    // Plain text, so that '<' or '&' in a message is shown as written and not read as markup.
    box.setTextFormat(Qt::PlainText);
    // Pushed over any wait cursor from setBusy and popped right after, so the cursor stack is left
    // as it was.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
}

bool QtInteraction::ask(const QString& text, Icon icon, const QString& title, Answer byDefault) {
    QMessageBox box(toQt(icon), titleOf(title), forDisplay(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    // Only Answer::No makes No the default; every other answer leaves Yes as default.
    box.setDefaultButton(byDefault == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    QApplication::restoreOverrideCursor();
    // True only for Yes; closing the box some other way counts as No.
    return answer == QMessageBox::Yes;
}

void QtInteraction::status(const QString& text) {
    // The status text is dropped when there is no parent or its top window is not a QMainWindow.
    auto* window = qobject_cast<QMainWindow*>(m_parent ? m_parent->window() : nullptr);
    if (window)
        window->statusBar()->showMessage(text);
}

// Each call with true pushes a cursor and each with false pops one, so calls must come in pairs or
// the wait cursor stays.
void QtInteraction::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void QtInteraction::progressStart(const QString& caption, const QString& label, int maximum) {
    progressEnd();
    // No cancel text here and no cancel button below, so the user cannot stop the work from this
    // dialog.
    auto* dialog = new QProgressDialog(label, QString(), 0, maximum, m_parent);
    dialog->setWindowTitle(caption);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowCloseButtonHint);
    dialog->setCancelButton(nullptr);
    // Minimum duration 0 shows the dialog at once; with auto close and reset off, reaching MAXIMUM
    // neither hides nor resets it, so only progressEnd closes it.
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->show();
    m_progress = dialog;
    // Lets the dialog paint before the caller's work blocks the event loop.
    QCoreApplication::processEvents();
}

void QtInteraction::progressSet(int value, const QString& label) {
    if (!m_progress)
        return;
    // An empty LABEL keeps the text already shown.
    if (!label.isEmpty())
        m_progress->setLabelText(label);
    m_progress->setValue(value);
}

void QtInteraction::progressEnd() {
    if (m_progress) {
        m_progress->close();
        // Deleting clears the QPointer, so a second call, or the destructor after an explicit end,
        // does nothing.
        delete m_progress;
    }
}

void QtInteraction::keepAlive() {
    QCoreApplication::processEvents();
}

void QtInteraction::endProgram(int exitCode) {
    m_ended = true;
    m_exitCode = exitCode;
    // Takes effect only when control returns to a running event loop, hence the flag kept for
    // endRequested.
    QCoreApplication::exit(exitCode);
}

}  // namespace quorvel
