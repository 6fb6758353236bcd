#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include "documents/CompanyLines.h"
#include "session/Parametros.h"

namespace quorvel {
struct MovimentoValores;
}

namespace quorvel::documents {

class Page;

// The health declaration ("Declaração de Saúde e Atividade"): one
// pre-filled portrait page per life, which the insured fills in and signs.
class DeclaracaoSaude {
public:
    DeclaracaoSaude(Page& page, const Parametros& p, QString codigo, QDate hoje,
                    LinhasEmpresa empresa);

    // One page for V; the next one starts on a page of its own.
    void imprimir(const MovimentoValores& v);

private:
    void mascara();
    void cabecalhoSeguradora();
    void questionarioFabricante();
    void questionarioSeguradora();
    void valores(const MovimentoValores& v);

    Page& m_page;
    const Parametros& m_p;
    QString m_codigo;
    QDate m_hoje;
    LinhasEmpresa m_empresa;
    bool m_migrado;
};

// The capital the declaration shows: by salary (SBG_TPVALOR 1) through the
// subgroup's multiple, minimum and age tiers; the keyed capital (3); empty
// for the premium subgroups (2 and 4).
QString capitalDeclaracao(const Parametros& p, const MovimentoValores& v, const QDate& hoje);

}  // namespace quorvel::documents
