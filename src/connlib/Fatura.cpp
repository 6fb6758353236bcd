#include "connlib/Fatura.h"

#include "connlib/Biblioteca.h"
#include "connlib/Funcoes.h"

namespace quorlink {

Fatura::Fatura() {
    InicializarBiblioteca();
}

void Fatura::CargaInicial(bool pCargaInicial) {
    estado().cargaInicial = pCargaInicial;
}

void Fatura::SubGrupo(const QString& pCodigoDoSubGrupo) {
    Rotulado(QStringLiteral("Fatura - Codigo do Sub Grupo"), [&] {
        if (pCodigoDoSubGrupo.trimmed().isEmpty())
            Falhar(17);
        EstadoBiblioteca& e = estado();
        e.extensaoArquivo = e.cargaInicial ? QStringLiteral(".exe") : QStringLiteral(".zsg");
        if (pCodigoDoSubGrupo.size() < 4)
            throw quorvel::Error(5, QString(),
                                 QStringLiteral("Chamada de procedimento ou argumento inválido"));
        m_arquivoCompactado = pCodigoDoSubGrupo.chopped(4) + e.extensaoArquivo;
    });
}

}  // namespace quorlink
