#pragma once

#include <QString>

#include "connlib/BarraDeProgresso.h"

namespace quorrenew {

// The updater's view of the shared progress window, with its own bar
// maximum. Virtual so that the tests can record every display.
class clsBarraDeProgresso {
public:
    virtual ~clsBarraDeProgresso() = default;

    virtual void BarraDeProgressoLigada(qint16 ligada) { m_barra.BarraDeProgressoLigada(ligada); }
    virtual void BarraDeProgressoMax(qint32 vlngValor) { m_barra.BarraDeProgressoMax(vlngValor); }
    virtual void Animar(const QString& pTipoDoAvi, const QString& pCaption, const QString& pLabel,
                        qint32 pValue, bool pAnimar = true) {
        m_barra.Animar(pTipoDoAvi, pCaption, pLabel, pValue, pAnimar);
    }

private:
    quorlink::BarraDeProgresso m_barra;
};

}  // namespace quorrenew
