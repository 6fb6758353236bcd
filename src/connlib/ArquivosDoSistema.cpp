#include "connlib/ArquivosDoSistema.h"

namespace quorlink {

const std::vector<ArquivoDoSistema>& ArquivosDoSistema() {
    // The two compression components of the Windows system have no
    // counterpart here: archives go through the system's libzip.
    static const std::vector<ArquivoDoSistema> tabela{
        {QStringLiteral("Quorvel"), QStringLiteral("quorvel"), QStringLiteral("quorvel_"), true,
         false},
        {QStringLiteral("Quorrenew"), QStringLiteral("quorrenew"), QStringLiteral("quorrenew_"),
         true, true},
        {QStringLiteral("Quorlink"), QStringLiteral("libquorlink.so"),
         QStringLiteral("libquorlink.so_"), false, false},
        {QStringLiteral("QuorvelHlp"), QStringLiteral("help/index.html"),
         QStringLiteral("quorvelhlp.html_"), false, false},
    };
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

}  // namespace quorlink
