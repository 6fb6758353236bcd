#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "common/ListExport.h"

namespace quorvel {
class Database;
}

namespace quorvel::documents {

// The kinds of movement the viewer's "Exibir" shows; the last four only for
// a migrated subgroup.
enum class Exibir {
    Todos,
    Incluidos,
    Alterados,
    Excluidos,
    Reabilitados,
    AlterRetro,
    ExclRetro,
    MovDiversas
};
QString tituloDeExibir(Exibir e);
// The option whose caption is TITULO; false when there is none.
bool exibirDoTitulo(const QString& titulo, Exibir& out);

// One label and its value on the viewer.
struct CampoVisto {
    QString rotulo;
    QString valor;
};

// A statement and its bound values.
struct ConsultaVidas {
    QString sql;
    QVariantList valores;
};

// The invoice viewer without its widgets: one invoice of a subgroup, its
// totals and the query behind the grid of its lives. It only reads.
class InvoiceViewer {
public:
    InvoiceViewer(Database& db, QString codigo, qint64 fatura, qint64 refatura);

    // Reads the subgroup's and the invoice's rows; false when either is
    // missing.
    bool abrir();

    bool migrado() const { return m_migrado; }
    // "123456.78.90.1", or "1234567.8901" when migrated.
    QString codigoExibido() const;
    QString faturaExibida() const;  // "1234/0"
    QString nomeSubgrupo() const;
    QString emissao() const;
    QString vencimento() const;
    QString valorTotal() const;  // "1234,56"
    // The frame "Totalização", in its order.
    QList<CampoVisto> totalizacao() const;

    // The options shown: four, or eight when migrated.
    QList<Exibir> opcoes() const;

    // The grid's sixteen captions and widths in twips.
    QStringList titulos() const;
    QList<int> larguras() const;
    // What each column holds, for a spreadsheet: codes and the certificate as
    // text, capitals as whole numbers, premiums as amounts.
    std::vector<ColumnKind> tiposDasColunas() const;
    // The list's name for a spreadsheet: "Fatura 1234-0".
    QString nomeDaLista() const;
    static constexpr int kColunas = 16;
    static constexpr int kColunaLetra = 1;
    static constexpr int kColunaCertificado = 2;
    static constexpr int kPrimeiraColunaValor = 7;  // capitals and premiums

    // The lives of the option whose names begin with PREFIXO (accents and
    // case folded, every character plain text), in the statement's order.
    ConsultaVidas consulta(Exibir e, const QString& prefixo) const;
    // The sixteen texts of one row of that query, from its values in order.
    QStringList celulas(const QVariantList& valores) const;

private:
    QString fat(const char* column) const;
    QString dinheiro(const char* column) const;
    QString data(const char* column) const;

    Database& m_db;
    QString m_codigo;
    qint64 m_fatura;
    qint64 m_refatura;
    QSqlRecord m_parametro;
    QSqlRecord m_linhaFatura;
    bool m_migrado = false;
};

}  // namespace quorvel::documents
