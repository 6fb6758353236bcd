#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "import/ClientLayout.h"

// The client layout as the import screen lists it, so that a user can
// compare a failed file with what the insurer holds.
namespace quorvel::importacao {

struct LinhaExibicao {
    QString campo;       // "CAMPO"
    QString posInicial;  // "Pos.Inicial"
    QString tamanho;     // "Tam."
    QString tipo;        // "Tipo"
    QString descricao;   // "Descrição"
    bool operator==(const LinhaExibicao&) const = default;
};

// "CAMPO", "Pos.Inicial", "Tam.", "Tipo", "Descrição".
QStringList colunasExibicao();

// One row per field; fields of width 0 that the list marks optional are left
// out.
QList<LinhaExibicao> exibicaoDoLayout(const LayoutProprio& layout);

// The labels of the format codes; empty for a code without one.
QString rotuloData(int codigo);
QString rotuloValor(int codigo);
QString rotuloCpf(int codigo);
QString rotuloPis(int codigo);
QString rotuloMatricula(int codigo);
QString rotuloRg(int codigo);

}  // namespace quorvel::importacao
