/*
 * Receives one server-prepared archive in a fixed order: Receber checks the lock and pending
 * updates through Atualizar, then runs ListarFaturas, ArquivoValido, Baixar, Descompactar and
 * ExcluirNoServidor. SubGrupo must be called first, since it sets the text and archive names every
 * later step uses. Progress is shared through estado(): each step takes values with ProximoValor,
 * then resets the counter to inicioProgresso and shows maximoProgresso as its last frame. The
 * initial-load flag also lives in estado(), so it affects every Fatura of the thread.
 */
#include "connlib/Fatura.h"

#include <QFile>

#include "common/UserInteraction.h"
#include "connlib/Atualizar.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Biblioteca.h"
#include "connlib/Compactacao.h"
#include "connlib/Ftp.h"
#include "connlib/Funcoes.h"

namespace quorlink {

namespace {

// Location prefix for errors; Erro::LocalDoErro rewrites it to "Carga Inicial -" in initial-load
// mode.
const QString kModulo = QStringLiteral("Fatura - ");
const QString kPasta = QStringLiteral("REC");

// The REC/ folder under the data root, used both as the download target and as the unpack folder.
QString pastaLocal() {
    return estado().appPath + kPasta + QLatin1Char('/');
}

}  // namespace

Fatura::Fatura() {
    InicializarBiblioteca();
}

// Only stores the flag in shared state; SubGrupo reads it for the extension and Receber refuses
// while it is set.
void Fatura::CargaInicial(bool pCargaInicial) {
    estado().cargaInicial = pCargaInicial;
}

void Fatura::SubGrupo(const QString& pCodigoDoSubGrupo) {
    Rotulado(kModulo + QStringLiteral("Codigo do Sub Grupo"), [&] {
        // A blank code fails with catalogue row 17 before any state is touched.
        if (pCodigoDoSubGrupo.trimmed().isEmpty())
            Falhar(17);
        EstadoBiblioteca& e = estado();
        e.extensaoArquivo = e.cargaInicial ? QStringLiteral(".exe") : QStringLiteral(".zsg");
        // A name shorter than four characters cannot lose a four-character extension, so error 5
        // is raised after extensaoArquivo has already been set.
        if (pCodigoDoSubGrupo.size() < 4)
            throw quorvel::Error(5, QString(),
                                 QStringLiteral("Chamada de procedimento ou argumento inválido"));
        m_arquivoTexto = pCodigoDoSubGrupo;
        // The last four characters are replaced by the extension, e.g. "M1234.txt" gives
        // "M1234.zsg", or "M1234.exe" in initial-load mode.
        m_arquivoCompactado = pCodigoDoSubGrupo.chopped(4) + e.extensaoArquivo;
    });
}

bool Fatura::Receber() {
    EstadoBiblioteca& e = estado();
    {
        // Scoped so the Atualizar object is gone before any transfer starts.
        Atualizar atualizar;
        if (atualizar.SistemaTravado())
            throw quorvel::Error(quorvel::kUserError, kModulo + QStringLiteral("Receber"),
                                 TextoSistemaTravado());
        // The initial-load mode fetches an unsigned program to run; nothing
        // uses it, so it is refused rather than built.
        if (e.cargaInicial)
            throw quorvel::Error(quorvel::kUserError, kModulo + QStringLiteral("Receber"),
                                 Mensagem(50));
        // A pending update locks the system and returns false, so false also means an update takes
        // over, not only that the archive is missing.
        if (atualizar.ExisteUpdateDoSistema()) {
            atualizar.TravarSistema();
            // "Sim": the program ends and the updater follows it; nothing
            // more is transferred meanwhile.
            EsconderProgresso();
            return false;
        }
    }
    // The counter restarts for the whole receive; each MostrarProgresso below takes the next
    // value.
    e.contadorProgresso = e.inicioProgresso;
    MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Conectando..."),
                     QStringLiteral("Trevalinos..."), ProximoValor());
    // No listed entry, or none equal to the wanted archive name, ends the receive with false after
    // hiding the progress.
    if (!ListarFaturas() || !ArquivoValido()) {
        EsconderProgresso();
        return false;
    }
    MostrarProgresso(QStringLiteral("DownNet.avi"), QStringLiteral("Download..."),
                     QStringLiteral("Iniciando download dos arquivos encontrados..."),
                     ProximoValor());
    Baixar();
    MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Preparando..."),
                     QStringLiteral("Arquivos para descompactação..."), ProximoValor());
    Descompactar();
    MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Preparando..."),
                     QStringLiteral("Arquivos para exclusão..."), ProximoValor());
    ExcluirNoServidor();
    FecharProgresso(QStringLiteral("FindFile.avi"));
    // Catalogue row 24 is shown, titled with the client name, only after the server copy was
    // deleted.
    interacao().message(Mensagem(24), quorvel::Icon::Warning, e.nomeCliente);
    return true;
}

bool Fatura::ListarFaturas() {
    return Rotulado(kModulo + QStringLiteral("Lista De Faturas"), [&] {
        EstadoBiblioteca& e = estado();
        MostrarProgresso(QStringLiteral("FindFile.avi"), QStringLiteral("Pesquisando..."),
                         QStringLiteral("Arquivo encontrado:  ..."), ProximoValor());
        // The search is always for ".zsg" in the server's REC folder, whatever extension SubGrupo
        // chose.
        e.extensaoArquivo = QStringLiteral(".zsg");
        e.pastaTransferencia = kPasta;
        // Every entry the server lists under the name, not just the first:
        // the exact name is picked out of them next.
        m_encontrados = ListarArquivosFTP(e.pastaTransferencia, m_arquivoCompactado);
        e.contadorProgresso = e.inicioProgresso;
        MostrarProgresso(QStringLiteral("FindFile.avi"), QStringLiteral("Pesquisando..."),
                         QStringLiteral("..."), e.maximoProgresso);
        return !m_encontrados.isEmpty();
    });
}

bool Fatura::ArquivoValido() {
    return Rotulado(kModulo + QStringLiteral("arquivo Válido para Download"), [&] {
        for (const QString& nome : m_encontrados) {
            MostrarProgresso(QStringLiteral("FindFile.avi"), QStringLiteral("Pesquisando..."),
                             QStringLiteral("Arquivos"), ProximoValor());
            // Exact, case-sensitive comparison against the name built by SubGrupo; one progress
            // step is spent per entry examined until a match.
            if (nome == m_arquivoCompactado)
                return true;
        }
        return false;
    });
}

void Fatura::Baixar() {
    Rotulado(kModulo + QStringLiteral("Download De Faturas"), [&] {
        EstadoBiblioteca& e = estado();
        // REC/ is created first, since the download writes its file directly into it.
        CriarPasta(kPasta);
        MostrarProgresso(
            QStringLiteral("DownNet.avi"), QStringLiteral("Downloading..."),
            QStringLiteral("Arquivo: ") + m_arquivoCompactado + QStringLiteral(" de Trevalinos..."),
            ProximoValor());
        DownloadArquivoFTP(m_arquivoCompactado, kPasta, pastaLocal() + m_arquivoCompactado);
        e.contadorProgresso = e.inicioProgresso;
        MostrarProgresso(QStringLiteral("DownNet.avi"), QStringLiteral("Downloading..."),
                         QStringLiteral("Arquivo: ..."), e.maximoProgresso);
    });
}

void Fatura::Descompactar() {
    Rotulado(kModulo + QStringLiteral("Descompactar Faturas"), [&] {
        EstadoBiblioteca& e = estado();
        const QString arquivo = pastaLocal() + m_arquivoCompactado;
        // A download that left no file fails with catalogue row 29 before unpacking.
        if (!ArquivoExiste(arquivo))
            Falhar(29);
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Descompactando..."),
                         QStringLiteral("Arquivo: ") + m_arquivoCompactado + QStringLiteral(" ..."),
                         ProximoValor());
        // A refused archive raises and stays, here and on the server.
        if (DescompactarArquivo(arquivo, pastaLocal(), m_arquivoTexto) && !QFile::remove(arquivo))
            throw quorvel::Error::user(
                QString(), QStringLiteral("Não foi possível excluir o arquivo %1").arg(arquivo));
        e.contadorProgresso = e.inicioProgresso;
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Descompactando..."),
                         QStringLiteral("Arquivo: ..."), e.maximoProgresso);
    });
}

void Fatura::ExcluirNoServidor() {
    Rotulado(kModulo + QStringLiteral("Excluir Faturas Do Trevalinos"), [&] {
        EstadoBiblioteca& e = estado();
        MostrarProgresso(
            QStringLiteral("FileDelPermanente.avi"), QStringLiteral("Excluindo..."),
            QStringLiteral("Arquivo: ") + m_arquivoCompactado + QStringLiteral(" em Trevalinos..."),
            ProximoValor());
        e.pastaTransferencia = kPasta;
        // The delete names the same archive in REC that was downloaded.
        ExcluirArquivoFTP(m_arquivoCompactado, e.pastaTransferencia);
        e.contadorProgresso = e.inicioProgresso;
        MostrarProgresso(QStringLiteral("FileDelPermanente.avi"), QStringLiteral("Excluindo..."),
                         QStringLiteral("Arquivo: ..."), e.maximoProgresso);
    });
}

}  // namespace quorlink
