#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace quorvel {

// The title of the main program's message boxes.
inline const QString kTitle = QStringLiteral("TREVALINOS - Movimentação Eletrônica de Segurados");

enum class Icon { None, Information, Warning, Critical, Question };

// The button of a question that Enter presses.
enum class Answer { Yes, No };

// Every message box, question, busy pointer, progress display and "the
// program ends now" goes through here. Texts are exact; line breaks CR LF.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    virtual void message(const QString& text, Icon icon = Icon::Warning,
                         const QString& title = kTitle) = 0;
    // Yes/No question; true for Yes. BYDEFAULT is the button Enter presses
    // (No where a hasty Enter must not act).
    virtual bool ask(const QString& text, Icon icon = Icon::Question, const QString& title = kTitle,
                     Answer byDefault = Answer::Yes) = 0;

    // What an operation did, in the main window's status line (beside its
    // messages, never instead of them).
    virtual void status(const QString& text) = 0;

    virtual void setBusy(bool busy) = 0;

    virtual void progressStart(const QString& caption, const QString& label, int maximum) = 0;
    virtual void progressSet(int value, const QString& label = QString()) = 0;
    virtual void progressEnd() = 0;

    // Lets pending screen events run during a long loop; call it every few
    // hundred rows, never per row.
    virtual void keepAlive() = 0;

    // The program ends as soon as control returns to the event loop. Callers
    // return right after asking.
    virtual void endProgram(int exitCode = 0) = 0;
    virtual bool endRequested() const = 0;
};

// Shows the busy pointer for a scope.
class BusyScope {
public:
    explicit BusyScope(UserInteraction& ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyScope() { m_ui.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    UserInteraction& m_ui;
};

// The progress display for a scope: closed however the scope ends.
class ProgressScope {
public:
    explicit ProgressScope(UserInteraction& ui) : m_ui(ui) {}
    ~ProgressScope() {
        if (m_open)
            m_ui.progressEnd();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // MAXIMUM 0: no count is known, the display only shows work goes on.
    void start(const QString& caption, const QString& label, int maximum) {
        m_ui.progressStart(caption, label, maximum);
        m_open = true;
    }

private:
    UserInteraction& m_ui;
    bool m_open = false;
};

// Records what was shown and answers questions from a script: for tests and
// for the command line.
class RecordingInteraction : public UserInteraction {
public:
    struct Shown {
        enum Kind { Message, Question } kind;
        QString text;
        Icon icon;
        QString title;
        Answer byDefault = Answer::Yes;  // of a question
    };

    void message(const QString& text, Icon icon, const QString& title) override;
    bool ask(const QString& text, Icon icon, const QString& title, Answer byDefault) override;
    void status(const QString& text) override { statuses << text; }
    void setBusy(bool busy) override;
    void progressStart(const QString& caption, const QString& label, int maximum) override;
    void progressSet(int value, const QString& label) override;
    void progressEnd() override;
    void keepAlive() override { ++keepAliveCalls; }
    void endProgram(int exitCode) override;
    bool endRequested() const override { return ended; }

    // Answers for the next questions, in order; when none is left the
    // default answer is given.
    std::vector<bool> answers;
    bool defaultAnswer = false;
    // Called with every message and question as it is shown (the command
    // line prints them).
    std::function<void(const Shown&)> onShown;

    std::vector<Shown> shown;
    QStringList statuses;
    QStringList progressLabels;
    int progressMaximum = 0;  // of the last display started
    int progressValue = 0;    // the last value set
    int busyDepth = 0;
    int keepAliveCalls = 0;
    bool progressOpen = false;
    bool ended = false;
    int exitCode = 0;

    QStringList texts() const;
    bool hasText(const QString& text) const;
};

}  // namespace quorvel
