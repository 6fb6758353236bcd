#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "common/Money.h"
#include "movement/ModoRecepcao.h"

namespace quorvel {

class Database;
class ResultSet;
class Row;

// The values of one MOVIMENTO row, as the entry screen, the HR import and
// the reception set them for the row writers. The subgroup code is not
// here: it comes from DestinoMovimento.
struct MovimentoValores {
    qint64 MOV_IDENT = 0;
    int MOV_TIPO = 1;  // 1 titular, 2 spouse
    QString MOV_NOME;
    QDate MOV_DTNASC;
    int MOV_SEXO = 1;
    int MOV_ESTCIVIL = 0;
    int MOV_TPMOV = 0;
    QDate MOV_DTMOV;
    // Salary, premium, capital or premium with IOF after SBG_TPVALOR; a
    // capital is a whole number of units.
    Money MOV_VALOR;
    qint64 MOV_CPF = 0;
    qint64 MOV_PIS = 0;
    qint64 MOV_MATRICULA = 0;
    QString MOV_DOCTO_NUM;  // number padded to 12, then the check character
    QString MOV_DOCTO_ORGAO;
    QString MOV_DOCTO_UF;
    QString MOV_DOCTO_EMISS = QStringLiteral("00/00/0000");  // stays dd/mm/yyyy text
    QString MOV_CERTIFIC = QStringLiteral("0");
    QString MOV_FLAG_PROPOSTA = QStringLiteral("S");
    qint64 MOV_IDTITCONJ = 0;
    qint64 MOV_CAPITAL_ANT = 0;  // whole units
    Money MOV_PREMIO_ANT;
    QString MOV_FLGIMPORT;
    QString MOV_FLGDUPL;
    QDate MOV_ADMISSAO;
    qint64 MOV_CERTIFIC_TIT = 0;

    // The columns above in the table's order, and the value each binds.
    static QStringList colunas();
    QVariant valor(const char* coluna) const;
    // Every column's value, in the order of colunas(); FIRST, when valid,
    // goes before them.
    QVariantList valores(const QVariant& first = QVariant()) const;

    // The row's values from a MOVIMENTO result.
    static MovimentoValores fromRow(const ResultSet& r);
    // The same from a row whose columns from FIRST on are colunas(), in
    // that order (Database::forEachRow).
    static MovimentoValores fromRow(const Row& r, int first);
};

// The subgroup a movement row is written under: the selected one, or in
// a policy transfer the subgroup's new code.
struct DestinoMovimento {
    QString codigoSelecionado;
    ModoRecepcao modoRecepcao = ModoRecepcao::Novo;
    QString novoCodigo;

    QString codigo() const {
        return modoRecepcao == ModoRecepcao::Transferencia ? novoCodigo : codigoSelecionado;
    }
};

// The row (CODE, IDENT, TIPO), or nothing.
std::optional<MovimentoValores> lerMovimento(Database& db, const QString& code, qint64 ident,
                                             int tipo);

}  // namespace quorvel
