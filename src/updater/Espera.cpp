/*
 * The system clock waits in a local event loop that a single-shot timer quits, or sleeps when
 * there is no application object. The instant clock runs pending events and adds MS, floored at
 * zero, to its count.
 */
#include "updater/Espera.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "connlib/Biblioteca.h"

namespace quorrenew {

void RelogioDoSistema::aguardar(qint64 ms) {
    if (ms <= 0)
        return;
    // The window repaints while the updater waits.
    if (QCoreApplication::instance()) {
        QEventLoop laco;
        QTimer::singleShot(std::chrono::milliseconds(ms), &laco, &QEventLoop::quit);
        laco.exec();
    } else {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

void RelogioInstantaneo::aguardar(qint64 ms) {
    quorlink::ProcessarEventos();
    m_agora += qMax<qint64>(ms, 0);
}

}  // namespace quorrenew
