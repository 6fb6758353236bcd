/*
 * Reads the scrambled copies of sent files back from a backup folder and turns their detail lines
 * into rows of a list or into records of the send layout. arquivosDoHistorico picks a subgroup's
 * copies with ehArquivoDoHistorico and sorts them by name. percorrerHistorico is the one reader:
 * it opens the file, reads it line by line with a length cap, unscrambles each line with
 * Desembaralha_Linha, skips header and trailer lines and hands each detail line to a callback.
 * carregarHistorico and lerEnviados pass it callbacks that go through registroDoHistorico, and the
 * list's titles and row cells are built in the same order.
 */
#include "documents/SendHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "common/Clock.h"
#include "common/Error.h"
#include "common/Formats.h"
#include "common/Scrambler.h"
#include "exchange/SendLayout.h"
#include "import/ImportText.h"
#include "import/StandardLayout.h"
#include "session/Parametros.h"

namespace quorvel::documents {

namespace d = exchange::envio::detalhe;

// The size test only keeps the prefix and the ".txt" suffix from overlapping: with code "123" the
// prefix "123_" is 4 characters, so "123_.txt" (8 > 7) already passes.
bool ehArquivoDoHistorico(const QString& nome, const QString& codigo, bool migrado) {
    const QString prefixo = (migrado ? QStringLiteral("00") : QString()) + codigo + u'_';
    return nome.size() > prefixo.size() + 3 && nome.startsWith(prefixo, Qt::CaseInsensitive) &&
           nome.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

QStringList arquivosDoHistorico(const QString& bkpDir, const Parametros& p) {
    // Only an exact upper-case "S" counts as migrated.
    const bool migrado = p.SBG_MIGR_NTV == QStringLiteral("S");
    QStringList out;
    const QFileInfoList entries = QDir(bkpDir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries) {
        if (ehArquivoDoHistorico(fi.fileName(), p.SBG_CODSBG, migrado))
            out.append(fi.fileName());
    }
    // Names that differ only in letter case compare equal ignoring case, so the case-sensitive
    // comparison breaks the tie and keeps the order total: "A_1.txt" sorts before "a_1.txt".
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QString tituloDoValor(int tpvalor) {
    switch (tpvalor) {
        case 1:
            return QStringLiteral("Salário");
        case 2:
            return QStringLiteral("Prêmio");
        case 3:
            return QStringLiteral("Capital");
        case 4:
            return QStringLiteral("Prêmio com IOF");
        default:
            return QString();
    }
}

// The order here must match the cells that linhaDoHistorico builds; the sixteenth title follows
// SBG_TPVALOR and is empty for a code outside 1 to 4.
QStringList titulosDoHistorico(int tpvalor) {
    return {QStringLiteral("Mov"),     QStringLiteral("Ident"),   QStringLiteral("T/C"),
            QStringLiteral("Nome"),    QStringLiteral("Nasc"),    QStringLiteral("Sexo"),
            QStringLiteral("E.C."),    QStringLiteral("CPF"),     QStringLiteral("Matr."),
            QStringLiteral("PIS"),     QStringLiteral("R.G."),    QStringLiteral("Org.Exp."),
            QStringLiteral("UF Exp."), QStringLiteral("Dt.Exp."), QStringLiteral("Movim"),
            tituloDoValor(tpvalor)};
}

// Only a single character from 1 to 6 is translated: "01" fails the size test and comes back as it
// is. The two tables differ at 4 and 5: "5" is "Divorciado" in the short variant and "Outros" in
// the long one.
QString textoDoEstadoCivil(const QString& codigo, bool variantLonga) {
    static const char* const curta[] = {"Solteiro",   "Casado",     "Viúvo",
                                        "Desquitado", "Divorciado", "Outros"};
    static const char* const longa[] = {"Solteiro", "Casado", "Viúvo",
                                        "Desq/Div", "Outros", "Outros"};
    bool ok = false;
    const int n = codigo.toInt(&ok);
    if (!ok || n < 1 || n > 6 || codigo.size() != 1)
        return codigo;
    return QString::fromUtf8((variantLonga ? longa : curta)[n - 1]);
}

QString textoDoValor(Money valor) {
    QString t = formats::formatScaled(valor.cents(), 2, QStringLiteral("0.00"));
    // Zeros are chopped only while a comma is present, so the integer part keeps its zeros:
    // "1500,00" becomes "1500," and then "1500", and "1500,50" becomes "1500,5".
    while (t.endsWith(u'0') && t.contains(u','))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t;
}

namespace {

// Cap on the bytes one readLine call takes; a line that fills it without reaching its newline is
// rejected in percorrerHistorico.
constexpr qint64 kMaiorLinha = 4096;

// Codes other than "1", "2" and "7" are shown as stored.
QString textoDoMovimento(const QString& tipo) {
    if (tipo == QStringLiteral("1"))
        return QStringLiteral("Incl");
    if (tipo == QStringLiteral("2"))
        return QStringLiteral("Alt");
    if (tipo == QStringLiteral("7"))
        return QStringLiteral("Excl");
    return tipo;
}

// The long variant ends with the product word at columns 244-250; a short
// line has nothing there.
bool variantLonga(const QByteArray& linha) {
    // The variant is chosen from the raw line, not from the parsed record.
    return !importacao::campo(linha, exchange::envio::PRODUTO.coluna,
                              exchange::envio::PRODUTO.largura)
                .isEmpty();
}

}  // namespace

importacao::RegistroImportacao registroDoHistorico(const QByteArray& linha, const Parametros& p,
                                                   const Clock& clock) {
    // The parser lets a line longer than the short variant read a value that
    // is not a number as 0; a history line must not show a made-up value.
    const QString valor = importacao::campo(linha, d::VALOR_TXT.coluna, d::VALOR_TXT.largura);
    // Checked before lerLinhaAtual is called, so a bad value stops the line and percorrerHistorico
    // adds the file name and line number.
    if (!importacao::soDigitos(valor)) {
        throw Error::user(QString::fromUtf16(importacao::kOrigemMonta),
                          QStringLiteral("Valor não numérico \"%1\"").arg(valor));
    }
    return importacao::lerLinhaAtual(linha, p, clock);
}

QStringList linhaDoHistorico(const QByteArray& linha, const Parametros& p, const Clock& clock) {
    const importacao::RegistroImportacao r = registroDoHistorico(linha, p, clock);
    // A T/C code other than "1" shows as "Conj", and a sex code other than "1" shows as
    // "Feminino".
    return {textoDoMovimento(r.tipoMovimento),
            r.MOV_IDENT,
            r.MOV_TIPO == QStringLiteral("1") ? QStringLiteral("Tit") : QStringLiteral("Conj"),
            r.MOV_NOME,
            r.MOV_DTNASC,
            r.MOV_SEXO == QStringLiteral("1") ? QStringLiteral("Masculino")
                                              : QStringLiteral("Feminino"),
            textoDoEstadoCivil(r.MOV_ESTCIVIL, variantLonga(linha)),
            r.MOV_CPF,
            r.MOV_MATRICULA,
            r.MOV_PIS,
            r.MOV_DOCTO_NUM,
            r.MOV_DOCTO_ORGAO,
            r.MOV_DOCTO_UF,
            r.MOV_DOCTO_EMISS,
            r.MOV_DTMOV,
            textoDoValor(r.MOV_VALOR)};
}

Tabela carregarHistorico(const QString& path, const Parametros& p, const Clock& clock,
                         const Progresso& progresso) {
    Tabela t;
    carregarHistorico(path, p, clock, t, progresso);
    return t;
}

void carregarHistorico(const QString& path, const Parametros& p, const Clock& clock, Tabela& t,
                       const Progresso& progresso) {
    // T is reset to the titles with no rows first, so rows from an earlier load never stay; each
    // appended row comes from one detail line.
    t = Tabela{titulosDoHistorico(p.SBG_TPVALOR), {}, {}};
    percorrerHistorico(
        path, [&](const QByteArray& plana) { t.linhas.append(linhaDoHistorico(plana, p, clock)); },
        progresso);
}

void lerEnviados(const QString& path, const Parametros& p, const Clock& clock,
                 const std::function<void(const importacao::RegistroImportacao&)>& fn) {
    // Reads without a progress callback.
    percorrerHistorico(path,
                       [&](const QByteArray& plana) { fn(registroDoHistorico(plana, p, clock)); });
}

void percorrerHistorico(const QString& path, const std::function<void(const QByteArray&)>& detalhe,
                        const Progresso& progresso) {
    const QString origem = QString::fromUtf16(kOrigemHistorico);
    const QString nome = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw Error::user(
            origem,
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nome, f.errorString()));
    }
    const qint64 total = f.size();
    qint64 lidos = 0;
    // Counts every physical line, skipped ones included, so the line numbers in errors match the
    // file.
    qint64 numero = 0;
    if (progresso)
        progresso(0, total);
    while (!f.atEnd()) {
        // A sent line is at most 250 bytes: anything far longer is damage,
        // and is not read whole into memory.
        QByteArray linha = f.readLine(kMaiorLinha + 1);
        ++numero;
        lidos += linha.size();
        // A chunk without a newline is complete only when it is the file's last line; otherwise it
        // filled the cap and the line is too long.
        const bool inteira = linha.endsWith('\n') || f.atEnd();
        // An empty read with a device error reports the device's error text; a too-long line
        // reports "linha longa demais".
        if ((linha.isEmpty() && f.error() != QFileDevice::NoError) || !inteira) {
            throw Error::user(
                origem, QStringLiteral("%1, linha %2: %3")
                            .arg(nome)
                            .arg(numero)
                            .arg(inteira ? f.errorString() : QStringLiteral("linha longa demais")));
        }
        // The newline is removed before the carriage return, so both LF and CRLF lines end clean.
        if (linha.endsWith('\n'))
            linha.chop(1);
        if (linha.endsWith('\r'))
            linha.chop(1);
        try {
            if (!linha.isEmpty()) {
                const QByteArray plana = Desembaralha_Linha(linha);
                // An empty unscrambled line is treated as a header and skipped.
                const char primeiro = plana.isEmpty() ? '0' : plana.at(0);
                if (primeiro != '0' && primeiro != '9')
                    detalhe(plana);
            }
        } catch (const Error& e) {
            // Errors from unscrambling or from DETALHE are raised again with the same number,
            // under kOrigemHistorico, prefixed with the file name and line number.
            throw Error(
                e.number(), origem,
                QStringLiteral("%1, linha %2: %3").arg(nome).arg(numero).arg(e.description()));
        }
        if (progresso && numero % kLinhasPorPausa == 0)
            progresso(lidos, total);
    }
    if (progresso)
        progresso(lidos, total);
}

}  // namespace quorvel::documents
