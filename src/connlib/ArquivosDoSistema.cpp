/*
 * Holds the fixed table of program files that updates keep current, and looks an entry up by its
 * server name (any letter case) or by its exact name in UPD/. It also splits an update's server
 * name into program and version. It reads and writes the last applied version under a settings key
 * built from the entry's name.
 */
#include "connlib/ArquivosDoSistema.h"

#include <QRegularExpression>

#include "connlib/Configuracao.h"

namespace quorlink {

namespace {
// Each program has its own key: Quorvel's version is kept under "applied/Quorvel".
QString chaveDaVersao(const ArquivoDoSistema& a) {
    return QStringLiteral("applied/") + a.nome;
}
}  // namespace

const std::vector<ArquivoDoSistema>& ArquivosDoSistema() {
    // The two compression components of the Windows system have no
    // counterpart here: archives go through the system's libzip.
    static const std::vector<ArquivoDoSistema> tabela{
        {QStringLiteral("Quorvel"), QStringLiteral("quorvel"), QStringLiteral("quorvel_"), true,
         false},
        {QStringLiteral("Quorrenew"), QStringLiteral("quorrenew"), QStringLiteral("quorrenew_"),
         true, true},
        {QStringLiteral("Quorlink"), QStringLiteral("libquorlink.so"),
         QStringLiteral("libquorlink.so_"), true, false},
        {QStringLiteral("QuorvelHlp"), QStringLiteral("help/index.html"),
         QStringLiteral("quorvelhlp.html_"), false, false},
    };
    // tabela is a function-local static built on the first call, so the pointers that
    // ArquivoPorNome and ArquivoPorNomeLocal return stay valid for the whole run.
    return tabela;
}

const ArquivoDoSistema* ArquivoPorNome(const QString& nome) {
    for (const ArquivoDoSistema& a : ArquivosDoSistema()) {
        if (a.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

const ArquivoDoSistema* ArquivoPorNomeLocal(const QString& local) {
    for (const ArquivoDoSistema& a : ArquivosDoSistema()) {
        if (a.local == local)
            return &a;
    }
    return nullptr;
}

bool LerNomeDeAtualizacao(const QString& nomeNoServidor, QString* nome, QString* versao) {
    // The name part may hold anything but an underscore, and the version exactly 12 digits.
    // "Quorvel_123456789012.upd" gives "Quorvel" and "123456789012"; "Quorvel_1234.upd" is
    // refused.
    static const QRegularExpression formato(QStringLiteral("^([^_]+)_([0-9]{12})\\.upd$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = formato.match(nomeNoServidor);
    if (!m.hasMatch())
        return false;
    if (nome)
        *nome = m.captured(1);
    if (versao)
        *versao = m.captured(2);
    return true;
}

QString VersaoAplicada(const ArquivoDoSistema& a) {
    // The value is trimmed, so one stored with surrounding spaces still compares as the bare
    // version.
    return LerConfiguracao(chaveDaVersao(a)).trimmed();
}

void GravarVersaoAplicada(const ArquivoDoSistema& a, const QString& versao) {
    GravarConfiguracao(chaveDaVersao(a), versao);
}

}  // namespace quorlink
