#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "database/Database.h"
#include "movement/MovementWriters.h"
#include "movement/MovimentoValores.h"
#include "support/TestSupport.h"

// Hand-made HR lines and movement rows for the import tests. The lines are
// placed column by column from the current standard layout's table.
namespace quorvel::test {

inline const QString kSub = QStringLiteral("12345678901");

// A CPF with valid check digits from nine digits.
inline QString cpfDe(qint64 base9) {
    QString d = QString::number(base9).rightJustified(9, QLatin1Char('0'));
    for (int len = 9; len <= 10; ++len) {
        int sum = 0;
        for (int i = 0; i < len; ++i)
            sum += (d.at(i).digitValue()) * (len + 1 - i);
        const int r = (sum * 10) % 11;
        d += QString::number(r == 10 ? 0 : r);
    }
    return d;
}

struct Linha {
    char tipoMov = '0';
    qint64 ident = 0;
    int tipo = 1;
    QString nome;
    QString nasc = QStringLiteral("15031980");  // ddmmyyyy
    int sexo = 1;
    int estcivil = 1;
    QString cpf;
    qint64 matricula = 0;
    qint64 pis = 0;
    QString doc;  // 12 characters at 90, the check character at 103
    QString orgao, uf;
    QString emiss = QStringLiteral("00000000");
    qint64 centesimos = 0;
    qint64 idTit = 0;
};

// A valid line of a life identified by its matrícula (SBG_TPIDENT 2):
// its CPF from the identification, the value in whole units.
inline Linha linhaDe(char tipoMov, qint64 ident, const QString& nome, qint64 unidades = 50000) {
    Linha l;
    l.tipoMov = tipoMov;
    l.ident = ident;
    l.nome = nome;
    l.cpf = cpfDe(100000000 + ident);
    l.matricula = ident;
    l.centesimos = unidades * 100;
    return l;
}

inline void por(QByteArray& l, int col, const QString& t) {
    const QByteArray b = t.toLatin1();
    l.replace(col - 1, b.size(), b);
}

inline QByteArray linhaAtual(const Linha& x) {
    QByteArray l(154, ' ');
    por(l, 1, QString(QLatin1Char(x.tipoMov)));
    por(l, 2, QString::number(x.ident).rightJustified(14, QLatin1Char('0')));
    por(l, 16, QString::number(x.tipo));
    por(l, 17, x.nome.left(30));
    por(l, 47, x.nasc);
    por(l, 55, QString::number(x.sexo));
    por(l, 56, QString::number(x.estcivil));
    por(l, 57, x.cpf.rightJustified(12, QLatin1Char('0')));
    por(l, 69, QString::number(x.matricula).rightJustified(7, QLatin1Char('0')));
    por(l, 76, QString::number(x.pis).rightJustified(14, QLatin1Char('0')));
    if (!x.doc.isEmpty()) {
        por(l, 90, x.doc.left(12));
        if (x.doc.size() > 12)
            por(l, 103, x.doc.mid(12, 1));
    }
    por(l, 104, x.orgao);
    por(l, 110, x.uf);
    por(l, 112, x.emiss);
    por(l, 120, QStringLiteral("01012000"));
    por(l, 128, QString::number(x.centesimos).rightJustified(13, QLatin1Char('0')));
    por(l, 141, QString::number(x.idTit).rightJustified(14, QLatin1Char('0')));
    return l;
}

inline QString gravar(const QString& dir, const QString& nome, const QList<QByteArray>& linhas) {
    const QString path = dir + QLatin1Char('/') + nome;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (const QByteArray& l : linhas)
        f.write(l + "\r\n");
    return path;
}

// A movement row of the subgroup, with the life's data as a line of
// linhaAtual would carry them.
inline MovimentoValores vida(qint64 ident, const QString& nome, int tpmov, Money valor,
                             const QString& cpf) {
    MovimentoValores v;
    v.MOV_IDENT = ident;
    v.MOV_TIPO = 1;
    v.MOV_NOME = nome;
    v.MOV_DTNASC = QDate(1980, 3, 15);
    v.MOV_SEXO = 1;
    v.MOV_ESTCIVIL = 1;
    v.MOV_TPMOV = tpmov;
    v.MOV_DTMOV = QDate(2026, 10, 1);
    v.MOV_VALOR = valor;
    v.MOV_CPF = cpf.toLongLong();
    v.MOV_MATRICULA = ident;
    v.MOV_CERTIFIC = QStringLiteral("777");
    v.MOV_FLGIMPORT = QStringLiteral("S");
    v.MOV_FLGDUPL = QStringLiteral("N");
    v.MOV_ADMISSAO = QDate(2020, 1, 1);
    return v;
}

inline void inserir(Installation& inst, const MovimentoValores& v) {
    DestinoMovimento d;
    d.codigoSelecionado = kSub;
    TABELA_MOVIM_INCL(inst.db, inst.ui, d, v);
}

// Every MOVIMENTO row, every column, as stored (type and value).
inline QStringList despejo(Database& db) {
    QStringList out;
    const int n =
        int(db.count(QStringLiteral("SELECT count(*) FROM pragma_table_info('MOVIMENTO')")));
    db.forEachRow(
        QStringLiteral("SELECT * FROM MOVIMENTO ORDER BY MOV_CODSBG, MOV_IDENT, MOV_TIPO"), {},
        [&out, n](const Row& r) {
            QString s;
            for (int c = 0; c < n; ++c) {
                const QVariant v = r.value(c);
                s += QString::fromLatin1(v.typeName() ? v.typeName() : "null") + QLatin1Char(':') +
                     v.toString() + QLatin1Char('|');
            }
            out << s;
        });
    return out;
}

}  // namespace quorvel::test
