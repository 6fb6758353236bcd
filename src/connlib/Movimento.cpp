#include "connlib/Movimento.h"

#include "connlib/Biblioteca.h"
#include "connlib/Funcoes.h"

namespace quorlink {

Movimento::Movimento() {
    InicializarBiblioteca();
}

void Movimento::SubGrupo(const QString& pCodigoDoSubGrupo) {
    Rotulado(QStringLiteral("Movimento - Codigo do Sub Grupo"), [&] {
        if (pCodigoDoSubGrupo.trimmed().isEmpty())
            Falhar(17);
        const QString nome = RetirarArquivoDoPath(pCodigoDoSubGrupo);
        const qsizetype ponto = nome.indexOf(QLatin1Char('.'));
        if (ponto < 0)
            throw quorvel::Error(5, QString(),
                                 QStringLiteral("Chamada de procedimento ou argumento inválido"));
        m_arquivoDeEnvio = nome;
        m_arquivoCompactado = nome.left(ponto) + QStringLiteral(".zsg");
    });
}

}  // namespace quorlink
