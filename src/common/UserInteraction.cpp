/*
 * Records every call made through the UserInteraction interface, for tests and for the command
 * line. Messages and questions go into a list and to an optional callback, and questions are
 * answered from a queue. Busy and progress calls update counters and flags that callers inspect
 * afterwards.
 */
#include "common/UserInteraction.h"

namespace quorvel {

void RecordingInteraction::message(const QString& text, Icon icon, const QString& title) {
    shown.push_back({Shown::Message, text, icon, title});
    if (onShown)
        onShown(shown.back());
}

bool RecordingInteraction::ask(const QString& text, Icon icon, const QString& title,
                               Answer byDefault) {
    shown.push_back({Shown::Question, text, icon, title, byDefault});
    if (onShown)
        onShown(shown.back());
    // Once the queue is empty, each further question gets defaultAnswer, which stays false unless
    // it is set.
    if (answers.empty())
        return defaultAnswer;
    const bool a = answers.front();
    answers.erase(answers.begin());
    return a;
}

void RecordingInteraction::setBusy(bool busy) {
    // This is a depth, not a flag: nested BusyScopes raise it twice, and it returns to 0 only when
    // each scope has ended.
    busyDepth += busy ? 1 : -1;
}

void RecordingInteraction::progressStart(const QString& caption, const QString& label,
                                         int maximum) {
    progressOpen = true;
    progressLabels << caption << label;
    progressMaximum = maximum;
    progressValue = 0;
}

void RecordingInteraction::progressSet(int value, const QString& label) {
    progressValue = value;
    if (!label.isEmpty())
        progressLabels << label;
}

void RecordingInteraction::progressEnd() {
    progressOpen = false;
}

void RecordingInteraction::endProgram(int code) {
    ended = true;
    exitCode = code;
}

QStringList RecordingInteraction::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

bool RecordingInteraction::hasText(const QString& text) const {
    return texts().contains(text);
}

}  // namespace quorvel
