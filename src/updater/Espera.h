#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace quorrenew {

// The clock the updater paces itself by: a steady count of milliseconds and
// a way to let time pass while window events keep running.
class RelogioDeEspera {
public:
    virtual ~RelogioDeEspera() = default;
    virtual qint64 agora() = 0;
    // Lets events run for at most MS milliseconds.
    virtual void aguardar(qint64 ms) = 0;
};

class RelogioDoSistema final : public RelogioDeEspera {
public:
    RelogioDoSistema() { m_inicio.start(); }
    qint64 agora() override { return m_inicio.elapsed(); }
    void aguardar(qint64 ms) override;

private:
    QElapsedTimer m_inicio;
};

// Time passes at once (--no-wait): pending events still run.
class RelogioInstantaneo : public RelogioDeEspera {
public:
    qint64 agora() override { return m_agora; }
    void aguardar(qint64 ms) override;

private:
    qint64 m_agora = 0;
};

}  // namespace quorrenew
