/*
 * Drives a progress window shared by every caller on a thread. The window pointer lives in the
 * per-thread library state and the started-animation flag lives in a thread-local here, so each
 * BarraDeProgresso object is only a view onto them. Animar checks its input, builds and centres
 * the window on the first animated display when a GUI exists, and updates the bar and label. It
 * starts the clip once per reset of the flag, and on a non-animated call it fills the bar and
 * closes the window. MostrarProgresso and FecharProgresso reset the flag first, and ProximoValor
 * supplies step values that wrap.
 */
#include "connlib/BarraDeProgresso.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "connlib/Biblioteca.h"
#include "connlib/Funcoes.h"
#include "connlib/frmBarraDeProgresso.h"

namespace quorlink {

namespace {

// Kept per thread, like the window: 0 lets the next animated display start its clip, and 1 means a
// clip was already started.
thread_local qint16 g_ligada = 0;

// True only under a QApplication; a plain QCoreApplication, or no application object, means there
// is no screen to draw on.
bool temTela() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

BarraDeProgresso::BarraDeProgresso() {
    InicializarBiblioteca();
}

// The flag belongs to the shared display of the thread, as the window does.
qint16 BarraDeProgresso::BarraDeProgressoLigada() const {
    return g_ligada;
}

void BarraDeProgresso::BarraDeProgressoLigada(qint16 ligada) {
    g_ligada = ligada;
}

frmBarraDeProgresso* BarraDeProgresso::janela() {
    return qobject_cast<frmBarraDeProgresso*>(estado().janelaProgresso.data());
}

void BarraDeProgresso::Animar(const QString& pTipoDoAvi, const QString& pCaption,
                              const QString& pLabel, qint32 pValue, bool pAnimar) {
    Rotulado(QStringLiteral("Barra De Progresso - Animar"), [&] {
        // A per-object maximum set through BarraDeProgressoMax wins; the default of -1 falls back
        // to the library's value, which InicializarBiblioteca sets to 100.
        const qint32 maximo = m_maximo >= 0 ? m_maximo : estado().maximoProgresso;
        const QString clip = pTipoDoAvi.trimmed();
        if (pAnimar && !clip.isEmpty() && !AnimacaoDeProgresso::existe(clip))
            throw quorvel::Error::user(QString(),
                                       QStringLiteral("Animação não encontrada: %1").arg(clip));
        // Both ends are inclusive: with a maximum of 100, the values 0 and 100 pass and 101 raises
        // error 5.
        if (pValue < 0 || pValue > maximo)
            throw quorvel::Error(5, QString(),
                                 QStringLiteral("Valor fora da faixa da barra de progresso"));

        // Without a screen (the command line) only the state moves.
        frmBarraDeProgresso* w = janela();
        // Only an animated call creates the window, so a closing call made while no window is
        // shown changes nothing on screen.
        if (!w && pAnimar && temTela()) {
            w = new frmBarraDeProgresso();
            CentralizarFormulario(w, QStringLiteral("HV"));
            w->ConfigurarBarraDeProgresso();
            w->show();
            estado().janelaProgresso = w;
        }
        if (w) {
            w->pgbBarraDeProgresso->setRange(0, maximo);
            w->pgbBarraDeProgresso->setValue(pValue);
            w->setWindowTitle(QLatin1Char(' ') + pCaption);
            w->repaint();
            w->lblBarraDeProgresso->setText(pLabel);
            w->lblBarraDeProgresso->repaint();
        }
        // The flag stops repeated displays from restarting the clip; only the first animated call
        // after a reset to 0 plays it.
        if (pAnimar && g_ligada == 0) {
            if (w && !clip.isEmpty())
                w->aniBarraDeProgresso->tocar(clip);
            g_ligada = 1;
        }
        // The state pointer is cleared before the close, so janela() returns null from here on and
        // the next animated call builds a new window.
        if (!pAnimar && w) {
            w->pgbBarraDeProgresso->setValue(maximo);
            w->lblBarraDeProgresso->clear();
            w->lblBarraDeProgresso->repaint();
            estado().janelaProgresso = nullptr;
            w->fechar();
        }
        // Every display ends the hourglass its caller set.
        if (temTela()) {
            // Pops every pushed override cursor, however many levels the callers stacked.
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    });
}

void MostrarProgresso(const QString& avi, const QString& caption, const QString& label, int valor) {
    ProcessarEventos();
    BarraDeProgresso barra;
    barra.BarraDeProgressoLigada(0);
    barra.Animar(avi, caption, label, valor);
}

void FecharProgresso(const QString& avi) {
    ProcessarEventos();
    BarraDeProgresso barra;
    barra.BarraDeProgressoLigada(0);
    barra.Animar(avi, QString(), QString(), estado().maximoProgresso, false);
}

void EsconderProgresso() {
    if (frmBarraDeProgresso* w = BarraDeProgresso::janela()) {
        estado().janelaProgresso = nullptr;
        w->fechar();
    }
}

int ProximoValor() {
    EstadoBiblioteca& e = estado();
    // The counter runs on from its stored value and wraps: at 100 the next call makes it 101,
    // which is reset to 95, so the bar keeps moving near its end without passing 100.
    e.contadorProgresso += 1;
    if (e.contadorProgresso > 100)
        e.contadorProgresso = 95;
    return e.contadorProgresso;
}

void CentralizarFormulario(QWidget* janela, const QString& modo) {
    Rotulado(QStringLiteral("Funções - Centralizar Formulario"), [&] {
        if (!janela)
            return;
        const QScreen* tela =
            janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
        if (!tela)
            return;
        const QRect area = tela->availableGeometry();
        const QString m = modo.toUpper();
        QPoint pos = janela->pos();
        if (m.contains(QLatin1Char('H'))) {
            // With an area whose left edge is 0 and width is 1920, a window 400 wide gets x = 960
            // - 200 = 760. A window wider than the area gives a value at or left of the edge, and
            // that value is pinned to the area's left.
            const int x = area.left() + area.width() / 2 - janela->width() / 2;
            pos.setX(x < area.left() + 1 ? area.left() : x);
        }
        if (m.contains(QLatin1Char('V'))) {
            const int y = area.top() + area.height() / 2 - janela->height() / 2;
            pos.setY(y < area.top() + 1 ? area.top() : y);
        }
        janela->move(pos);
    });
}

}  // namespace quorlink
