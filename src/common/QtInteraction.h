/*
 * Declares the UserInteraction that uses real Qt dialogs, for programs with screens. It holds the
 * parent widget the dialogs attach to, the progress dialog currently open and the code asked for
 * by endProgram. Both widgets are held by QPointer, so a parent or dialog destroyed elsewhere
 * reads as null and not as a dangling pointer.
 */
#pragma once

#include <QPointer>
#include <QProgressDialog>

#include "common/UserInteraction.h"

class QWidget;

namespace quorvel {

// Real dialogs, for the programs with screens.
class QtInteraction final : public UserInteraction {
public:
    // A null parent is allowed: boxes then have no owner window and status() shows nothing.
    explicit QtInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    ~QtInteraction() override;
    // Boxes and progress dialogs opened after this call attach to the new parent; an open progress
    // dialog keeps its old one.
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, Icon icon, const QString& title) override;
    bool ask(const QString& text, Icon icon, const QString& title, Answer byDefault) override;
    void status(const QString& text) override;
    void setBusy(bool busy) override;
    void progressStart(const QString& caption, const QString& label, int maximum) override;
    void progressSet(int value, const QString& label) override;
    void progressEnd() override;
    void keepAlive() override;
    void endProgram(int exitCode) override;
    bool endRequested() const override { return m_ended; }
    int exitCode() const { return m_exitCode; }

private:
    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_progress;
    // Set only by endProgram and never cleared, so once asked, the end stays requested.
    bool m_ended = false;
    int m_exitCode = 0;
};

}  // namespace quorvel
