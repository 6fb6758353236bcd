#pragma once

#include <QString>

class QWidget;

namespace quorlink {

class frmBarraDeProgresso;

// Drives the one progress window of the thread: caption, label, bar and a
// looping animation chosen by the kind of work.
class BarraDeProgresso {
public:
    BarraDeProgresso();

    // 1 once an animation was started; callers write 0 before a display
    // that should start its clip afresh.
    qint16 BarraDeProgressoLigada() const;
    void BarraDeProgressoLigada(qint16 ligada);
    // The bar's maximum for this object (the library's progress maximum
    // unless set).
    void BarraDeProgressoMax(qint32 valor) { m_maximo = valor; }

    // Shows or updates the window; PANIMAR false closes it.
    void Animar(const QString& pTipoDoAvi, const QString& pCaption, const QString& pLabel,
                qint32 pValue, bool pAnimar = true);

    // The window while it is shown (null otherwise).
    static frmBarraDeProgresso* janela();

private:
    qint32 m_maximo = -1;
};

// One step display as every operation shows it: pending events run, the
// clip starts afresh, then the display.
void MostrarProgresso(const QString& avi, const QString& caption, const QString& label, int valor);
// The closing display: CLIP, no caption or label, the bar full.
void FecharProgresso(const QString& avi);
// Hides and releases the window without a last display.
void EsconderProgresso();

// The next bar value: 6, 7, ... 100, then 95 ... 100 again.
int ProximoValor();

// Centres JANELA on its screen: "H" horizontally, "V" vertically.
void CentralizarFormulario(QWidget* janela, const QString& modo);

}  // namespace quorlink
