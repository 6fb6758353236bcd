#pragma once

#include <QObject>

class QWidget;

namespace quorvel {

// Enter moves the focus to the next field, as Tab does. Filters the key
// presses of a screen and of every widget inside it (also those added
// later); buttons and multi-line texts keep their Enter.
class Enter_Tab : public QObject {
    Q_OBJECT
public:
    // Installs a filter owned by SCREEN.
    static Enter_Tab* install(QWidget* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Enter_Tab(QWidget* screen);
    void watch(QObject* o);
};

}  // namespace quorvel
