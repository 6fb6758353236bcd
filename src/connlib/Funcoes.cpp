/*
 * Helpers shared by the library: space-only trimming, Windows-1252 encoding, padding, file and
 * folder creation with owner-only permissions, line appending and the fixed-width log record. Most
 * public functions run inside Rotulado, so a failure carries the module prefix (kFuncoes, kFso or
 * kGeral) and the operation name. A log record is built by textoDoRegistro and then either
 * returned as bytes by RegistroDeLog or appended by GravarArquivoDeLog through GravarLinha, which
 * encodes it the same way and adds the same CR LF.
 */
#include "connlib/Funcoes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Paths.h"
#include "connlib/Biblioteca.h"

namespace quorlink {

namespace {

const QString kFuncoes = QStringLiteral("Funções - ");
const QString kFso = QStringLiteral("FSO - ");
const QString kGeral = QStringLiteral("Geral - ");

// Spaces only, as the log and the record fields expect: a NUL or a tab is
// content.
QString aparar(const QString& s) {
    // Stops at the first character that is not a space: "  a\t " gives "a\t", and a NUL at either
    // end stays.
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// Windows-1252 bytes; a character without a byte becomes "?", as the
// system's ANSI conversion does.
QByteArray emAnsi(const QString& texto) {
    QByteArray out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const auto b = quorvel::cp1252::fromUnicode(c);
        out.append(b ? static_cast<char>(*b) : '?');
    }
    return out;
}

}  // namespace

void Falhar(int linha) {
    throw quorvel::Error(quorvel::kUserError, QString(), Mensagem(linha));
}

bool ArquivoExiste(const QString& caminho) {
    return Rotulado(kGeral + QStringLiteral("Arquivo Existe"), [&] {
        const QFileInfo f(caminho);
        // A hidden file counts as absent here, while ProcurarArquivos lists hidden and system
        // entries.
        return f.exists() && f.isFile() && !f.isHidden();
    });
}

void CriarPasta(const QString& nome) {
    const QString caminho = estado().appPath + nome;
    // Anything already at that path, even a file, ends the call without creating anything.
    if (QFileInfo::exists(caminho))
        return;
    if (!quorvel::Paths::makeOwnerOnlyFolder(caminho))
        throw quorvel::Error::user(
            QString(), QStringLiteral("Não foi possível criar a pasta %1").arg(caminho));
}

QString RetirarArquivoDoPath(const QString& caminho) {
    return Rotulado(kFuncoes + QStringLiteral("Retirar Arquivo Do Path"), [&] {
        // Whichever separator comes last wins, so mixed paths work: "C:\a/b\c.txt" gives "c.txt";
        // with neither separator, both searches give -1.
        const qsizetype i =
            qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
        return i < 0 ? caminho : caminho.mid(i + 1);
    });
}

QString CompletarString(const QString& valor, int tamanho, QChar caractere, const QString& lado) {
    return Rotulado(kFuncoes + QStringLiteral("Completar String"), [&] {
        const QString v = aparar(valor);
        // An empty or all-space value stays empty whatever TAMANHO is, and a longer value is
        // returned whole, not cut.
        if (v.isEmpty() || v.size() >= tamanho)
            return v;
        const QString fill(tamanho - v.size(), caractere);
        // The side is case-insensitive: ("ab", 5, '0', "l") gives "000ab"; any side other than L
        // or R returns the trimmed value unpadded.
        const QString l = lado.toUpper();
        if (l == QStringLiteral("L"))
            return fill + v;
        if (l == QStringLiteral("R"))
            return v + fill;
        return v;
    });
}

void CriarArquivo(const QString& caminho) {
    Rotulado(kFso + QStringLiteral("Create File"), [&] {
        QFile f(caminho);
        // WriteOnly truncates an existing file; the owner-only permission is applied only after
        // the open succeeds.
        if (!f.open(QIODevice::WriteOnly) || !quorvel::Paths::ownerOnlyFile(caminho))
            throw quorvel::Error::user(
                QString(), QStringLiteral("Não foi possível criar o arquivo %1").arg(caminho));
    });
}

void GravarLinha(const QString& caminho, const QString& texto) {
    Rotulado(kFso + QStringLiteral("Write Line"), [&] {
        // Creating the file first gives a new log its owner-only permission before any text goes
        // in.
        if (!QFileInfo::exists(caminho))
            CriarArquivo(caminho);
        QFile f(caminho);
        QByteArray linha = emAnsi(texto);
        linha.append("\r\n");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(linha) != linha.size() ||
            !f.flush())
            throw quorvel::Error::user(
                QString(), QStringLiteral("Não foi possível gravar no arquivo %1").arg(caminho));
    });
}

namespace {
QString textoDoRegistro(const QString& local, const QString& descricao,
                        const QString& complemento) {
    const QChar nul(u'\0');
    const QString lado = QStringLiteral("R");
    QString desc = descricao;
    // A CR LF in the description becomes NUL, '-', NUL, so the record stays on one line.
    desc.replace(QStringLiteral("\r\n"), QString(nul) + QLatin1Char('-') + nul);
    const QString carimbo = relogio().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Fields are right-padded with NUL to 20, 60, 255 and 255 characters and joined by NUL; the
    // 19-character stamp gets one NUL. A longer field is kept whole and an empty field adds
    // nothing, so the record's width varies.
    const QString registro = CompletarString(carimbo, 20, nul, lado) + nul +
                             CompletarString(local, 60, nul, lado) + nul +
                             CompletarString(desc, 255, nul, lado) + nul +
                             CompletarString(complemento, 255, nul, lado);
    return registro;
}
}  // namespace

QByteArray RegistroDeLog(const QString& local, const QString& descricao,
                         const QString& complemento) {
    // The same bytes GravarArquivoDeLog appends, except that the time stamp is read again on each
    // call.
    return emAnsi(textoDoRegistro(local, descricao, complemento)) + "\r\n";
}

QString ArquivoDeLog() {
    return estado().appPath + QStringLiteral("LOG/quorvellog.log");
}

void GravarArquivoDeLog(const QString& local, const QString& descricao,
                        const QString& complemento) {
    Rotulado(kGeral + QStringLiteral("Gravar Arquivo De Log"), [&] {
        const QString registro = textoDoRegistro(local, descricao, complemento);
        CriarPasta(QStringLiteral("LOG"));
        GravarLinha(ArquivoDeLog(), registro);
        quorvel::Paths::tightenFile(ArquivoDeLog());
    });
}

QStringList ProcurarArquivos(const QString& pasta, const QString& padrao) {
    QStringList achados;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    padrao, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    // Re-anchoring makes the wild card match the whole name: "*.zip" accepts "A.ZIP" but not
    // "A.zip.bak".
    const QRegularExpression inteiro(QRegularExpression::anchoredPattern(re.pattern()),
                                     QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (inteiro.match(it.fileName()).hasMatch())
            achados << QDir(pasta).filePath(it.fileName());
        ProcessarEventos();
    }
    return achados;
}

}  // namespace quorlink
