/*
 * Sends one subgroup file: the file named by SubGrupo is taken from the local ENV folder and
 * compressed there into an archive with the same base name and the .zsg extension. The archive is
 * uploaded to the server's ENV folder, and then the send file is copied into BKP and removed
 * locally along with the archive. SubGrupo must run first, since every other step reads the two
 * names it sets. Enviar checks the update lock and then drives Compactar, Upload and Limpar in
 * that order; Entregue tells whether an earlier send already arrived, and ConcluirEnvio or
 * DescartarEnvio finish or drop it.
 */
#include "connlib/Movimento.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "common/DurableFile.h"
#include "common/UserInteraction.h"
#include "connlib/Atualizar.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Biblioteca.h"
#include "connlib/Compactacao.h"
#include "connlib/Ftp.h"
#include "connlib/Funcoes.h"

namespace quorlink {

namespace {

const QString kModulo = QStringLiteral("Movimento - ");

// The copy in BKP/ replaces an older one only once it is complete.
void copiar(const QString& origem, const QString& destino) {
    QFile de(origem);
    QSaveFile para(destino);
    // Without the direct-write fallback, a temporary file that cannot be created fails the copy
    // instead of overwriting the existing backup in place.
    para.setDirectWriteFallback(false);
    bool ok = de.open(QIODevice::ReadOnly) && para.open(QIODevice::WriteOnly) &&
              para.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (ok && !de.atEnd()) {
        const QByteArray bloco = de.read(1 << 16);
        // Reads 64 KiB at a time; an empty read before the end counts as failure, so a read error
        // cannot loop forever.
        ok = !bloco.isEmpty() && para.write(bloco) == bloco.size();
    }
    // On failure the uncommitted QSaveFile is discarded when it goes out of scope, leaving any
    // older backup as it was.
    if (!ok || !quorvel::commitDurably(para))
        throw quorvel::Error::user(
            QString(),
            QStringLiteral("Não foi possível copiar o arquivo %1 para %2").arg(origem, destino));
}

void excluir(const QString& arquivo) {
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw quorvel::Error::user(
            QString(), QStringLiteral("Não foi possível excluir o arquivo %1").arg(arquivo));
}

// A failure that does not undo what was done: written to the log.
void registrar(const QString& onde, const quorvel::Error& falha) {
    try {
        // Passes a single NUL rather than an empty text: CompletarString leaves an empty field
        // unpadded, while a NUL is padded to the full 255-character field.
        GravarArquivoDeLog(onde, falha.description(), QString(QChar(u'\0')));
    } catch (const std::exception& e) {
        // A log that cannot be written only produces a warning, so the cleanup that called this
        // carries on.
        qWarning("quorlink: log not written: %s", e.what());
    }
}

QString pastaDeEnvio() {
    EstadoBiblioteca& e = estado();
    // Sets the shared path as a side effect; Upload and Limpar read estado().pastaEnvio directly,
    // so this must have run before them.
    e.pastaEnvio = e.appPath + QStringLiteral("ENV/");
    return e.pastaEnvio;
}

}  // namespace

Movimento::Movimento() {
    InicializarBiblioteca();
}

void Movimento::SubGrupo(const QString& pCodigoDoSubGrupo) {
    Rotulado(kModulo + QStringLiteral("Codigo do Sub Grupo"), [&] {
        if (pCodigoDoSubGrupo.trimmed().isEmpty())
            Falhar(17);
        // Only the file-name part is kept, and the archive name is cut at the first dot:
        // "C:\env\SG01.A.txt" gives "SG01.A.txt" and "SG01.zsg".
        const QString nome = RetirarArquivoDoPath(pCodigoDoSubGrupo);
        const qsizetype ponto = nome.indexOf(QLatin1Char('.'));
        // A name without a dot fails with number 5, not with a catalogue row.
        if (ponto < 0)
            throw quorvel::Error(5, QString(),
                                 QStringLiteral("Chamada de procedimento ou argumento inválido"));
        m_arquivoDeEnvio = nome;
        m_arquivoCompactado = nome.left(ponto) + QStringLiteral(".zsg");
    });
}

bool Movimento::Enviar() {
    {
        // Scoped so the Atualizar object is destroyed before any transfer starts.
        Atualizar atualizar;
        if (atualizar.SistemaTravado())
            throw quorvel::Error(quorvel::kUserError, kModulo + QStringLiteral("Enviar"),
                                 TextoSistemaTravado());
        if (atualizar.ExisteUpdateDoSistema()) {
            atualizar.TravarSistema();
            // "Sim": the program ends and the updater follows it; nothing
            // more is transferred meanwhile.
            EsconderProgresso();
            return false;
        }
    }
    EstadoBiblioteca& e = estado();
    e.contadorProgresso = e.inicioProgresso;
    MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Conectando..."),
                     QStringLiteral("Trevalinos..."), ProximoValor());
    MostrarProgresso(QStringLiteral("FindFile.avi"), QStringLiteral("Pesquisando..."),
                     QStringLiteral("Arquivos"), ProximoValor());
    bool resultado = false;
    // Compactar and Upload either return true or throw, so a failure in either leaves Enviar
    // through the exception and Encerrar is not reached.
    if (Compactar()) {
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Preparando..."),
                         QStringLiteral("Arquivos para envio..."), ProximoValor());
        if (Upload()) {
            resultado = true;
            MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Preparando..."),
                             QStringLiteral("Arquivos temporários para exclusão..."),
                             ProximoValor());
            Limpar();
        }
    }
    Encerrar();
    return resultado;
}

void Movimento::Encerrar() {
    FecharProgresso(QStringLiteral("FindComp.avi"));
    interacao().message(Mensagem(15), quorvel::Icon::Warning, estado().nomeCliente);
}

bool Movimento::Entregue() {
    return Rotulado(kModulo + QStringLiteral("Verificar Envio"), [&] {
        quorvel::BusyScope ocupado(interacao());
        if (m_arquivoDeEnvio.isEmpty())
            Falhar(18);
        // Cleared first so that a flag from an earlier check does not survive when the backup copy
        // is found.
        m_parcialNoServidor = false;
        // A copy in BKP means Limpar already ran after an upload, so the send counts as delivered
        // without asking the server.
        if (ArquivoExiste(estado().appPath + QStringLiteral("BKP/") + m_arquivoDeEnvio))
            return true;
        const QStringList noServidor = ArquivosDaPastaFTP(QStringLiteral("ENV"));
        // Records a partial upload so that DescartarEnvio knows to delete it from the server.
        m_parcialNoServidor = noServidor.contains(ArquivoParcial(m_arquivoCompactado));
        return noServidor.contains(m_arquivoCompactado);
    });
}

void Movimento::ConcluirEnvio() {
    // Entregue does not set the shared ENV path, so it is set here before Limpar reads it.
    pastaDeEnvio();
    Limpar();
    Encerrar();
}

void Movimento::DescartarEnvio() {
    // A new send follows: what is left of this one is only in the way.
    const QString onde = kModulo + QStringLiteral("Descartar Envio");
    const QString pasta = pastaDeEnvio();
    // Each file has its own try, so a failure on the first still lets the second be removed.
    for (const QString& arquivo : {pasta + m_arquivoDeEnvio, pasta + m_arquivoCompactado}) {
        try {
            excluir(arquivo);
        } catch (const quorvel::Error& falha) {
            registrar(onde, falha);
        }
    }
    // The server is contacted only when Entregue saw a partial upload; the flag stays set if that
    // delete fails.
    if (!m_parcialNoServidor)
        return;
    try {
        ExcluirArquivoFTP(ArquivoParcial(m_arquivoCompactado), QStringLiteral("ENV"));
        m_parcialNoServidor = false;
    } catch (const quorvel::Error& falha) {
        registrar(onde, falha);
    }
}

bool Movimento::Compactar() {
    return Rotulado(kModulo + QStringLiteral("Movimento Pronto Para Upload"), [&] {
        quorvel::BusyScope ocupado(interacao());
        EstadoBiblioteca& e = estado();
        pastaDeEnvio();
        // The folder is checked before the file, so a missing folder shows row 20 and a missing
        // file shows row 18.
        if (!QDir(e.pastaEnvio).exists())
            Falhar(20);
        if (m_arquivoDeEnvio.isEmpty() || !ArquivoExiste(e.pastaEnvio + m_arquivoDeEnvio))
            Falhar(18);
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Preparando..."),
                         QStringLiteral("Arquivos para compactação..."), ProximoValor());
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Compactando..."),
                         QStringLiteral("Arquivos..."), ProximoValor());
        CompactarArquivo(e.pastaEnvio, m_arquivoDeEnvio, e.pastaEnvio + m_arquivoCompactado);
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Compactando..."),
                         QStringLiteral("..."), e.maximoProgresso);
        return true;
    });
}

bool Movimento::Upload() {
    return Rotulado(kModulo + QStringLiteral("Upload Do Movimento"), [&] {
        quorvel::BusyScope ocupado(interacao());
        MostrarProgresso(QStringLiteral("DownNet.avi"), QStringLiteral("Enviando..."),
                         QStringLiteral("Arquivos"), ProximoValor());
        UploadArquivoFTP(estado().pastaEnvio, m_arquivoCompactado, QStringLiteral("ENV"));
        MostrarProgresso(QStringLiteral("DownNet.avi"), QStringLiteral("Enviando..."),
                         QStringLiteral("Arquivos..."), estado().maximoProgresso);
        return true;
    });
}

void Movimento::Limpar() {
    // The archive is on the server: from here a failure is logged and the
    // send stands. A send file that was not copied stays in ENV/.
    const QString onde = kModulo + QStringLiteral("Exclusao De Arquivos SubGrupo");
    quorvel::BusyScope ocupado(interacao());
    EstadoBiblioteca& e = estado();
    const QString envio = e.pastaEnvio + m_arquivoDeEnvio;
    try {
        // With no send file there is nothing to back up, but the archive is still deleted below.
        if (ArquivoExiste(envio)) {
            CriarPasta(QStringLiteral("BKP"));
            MostrarProgresso(QStringLiteral("FileDelPermanente.avi"),
                             QStringLiteral("Excluindo..."),
                             QStringLiteral("Arquivos temporários..."), ProximoValor());
            // Copy before delete: if the copy fails, the exception skips excluir and the send file
            // stays in ENV/.
            copiar(envio, e.appPath + QStringLiteral("BKP/") + m_arquivoDeEnvio);
            excluir(envio);
        }
    } catch (const quorvel::Error& falha) {
        registrar(onde, falha);
    }
    try {
        // A separate try, so the archive is removed even when the backup failed.
        excluir(e.pastaEnvio + m_arquivoCompactado);
        MostrarProgresso(QStringLiteral("FileDelPermanente.avi"), QStringLiteral("Excluindo..."),
                         QStringLiteral("Arquivos temporários..."), e.maximoProgresso);
    } catch (const quorvel::Error& falha) {
        registrar(onde, falha);
    }
}

}  // namespace quorlink
