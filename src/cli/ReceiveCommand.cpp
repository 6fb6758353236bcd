#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cli/Cli.h"
#include "common/DurableFile.h"
#include "common/Error.h"
#include "common/RegularFile.h"
#include "exchange/Recepcao.h"
#include "exchange/ReceptionCheck.h"
#include "session/SharedOps.h"

namespace quorvel::cli {

namespace {

bool mesmoArquivo(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// Processes one file in REC/ (PENDENTE: one an earlier run left there) and
// deletes it when it went through; a file refused for good is set aside, one
// that failed otherwise stays for the next reception of the subgroup.
bool receber(Context& ctx, exchange::RECEPCAO& rec, const QString& path, bool carga,
             bool pendente) {
    try {
        rec.pendente = pendente;
        const bool ok = rec.Recebe(path, carga);
        Libera_Objetos();
        if (ok && rec.jaRecebido())
            ctx.err << exchange::kJaRecebido << Qt::endl;
        if (ok && !QFile::remove(path))
            ctx.err << "Arquivo processado não pôde ser removido: " << path << Qt::endl;
        return ok;
    } catch (const Error& e) {
        Libera_Objetos();
        ctx.err << e.source() << ": " << e.description() << Qt::endl;
        const QString aside = exchange::separarRecusado(ctx.session, path, e, kLogRecepcao);
        if (!aside.isEmpty())
            ctx.err << "O arquivo foi separado em " << aside << Qt::endl;
        else
            ctx.err << "O arquivo fica em " << path << " para a próxima recepção." << Qt::endl;
        return false;
    }
}

}  // namespace

int cmdReceiveFile(Context& ctx, const QStringList& args) {
    QStringList rest = args;
    const bool carga = rest.removeAll(QStringLiteral("--initial-load")) > 0;
    const bool transferencia = rest.removeAll(QStringLiteral("--transfer")) > 0;
    const bool enviar = rest.removeAll(QStringLiteral("--send")) > 0;
    if (rest.size() != 2 || (carga && transferencia))
        return Usage;
    const QString code = rest.at(0);
    const QString source = rest.at(1);
    if (!isValidSubgroupCode(code)) {
        ctx.err << "Código de subgrupo inválido: " << code << Qt::endl;
        return Usage;
    }
    if (!QFileInfo(source).isFile()) {
        ctx.err << "Arquivo recebido não encontrado" << Qt::endl;
        return Failed;
    }
    // An oversized file is refused before it is copied anywhere.
    try {
        exchange::verificarTamanhoRecebido(source);
    } catch (const Error& e) {
        ctx.err << e.description() << Qt::endl;
        return Failed;
    }
    if (!ctx.openInstallation())
        return Failed;

    Sessao& s = ctx.session;
    // A new subgroup's initial load finds it not installed yet.
    const bool instalado = s.SelecionarSubgrupo(code) == Sessao::Selecao::Selecionado;
    // Only an initial load comes for a subgroup not installed yet.
    if (instalado ? !telaPermitida(ctx) : !carga && !selecionar(ctx, code))
        return Failed;
    exchange::RECEPCAO rec(s);
    rec.enviar = enviar;
    if (carga)
        rec.modo = ModoRecepcao::Antigo;
    else if (transferencia)
        rec.modo = ModoRecepcao::Transferencia;
    else
        rec.modo = instalado && s.parametros.SBG_MIGR_NTV == QLatin1String("S")
                       ? ModoRecepcao::Novo
                       : ModoRecepcao::Antigo;

    const QChar kind = carga           ? QLatin1Char('C')
                       : transferencia ? QLatin1Char('P')
                                       : QLatin1Char('M');
    const QString recDir = s.paths.recDir();
    if (!Cria_Pasta(recDir)) {
        ctx.err << "Pasta não pôde ser criada: " << recDir << Qt::endl;
        return Failed;
    }
    // A file an earlier reception could not process goes first: the
    // insurer's copy of it is gone.
    const QString pendente = exchange::recebidoPendente(s.paths, kind, code);
    QString alvo = QDir(recDir).filePath(QString(kind) + code + QStringLiteral(".TXT"));
    const bool jaEmRec = !pendente.isEmpty() && quorvel::sameBytes(pendente, source);
    if (jaEmRec) {
        // Received once, not twice: the second time it would be refused as
        // an invoice already received.
        alvo = pendente;
    } else if (!pendente.isEmpty()) {
        ctx.err << "Processando antes o arquivo pendente " << pendente << Qt::endl;
        // One refused for good was set aside: the new file may go through.
        if (!receber(ctx, rec, pendente, carga, true) && QFileInfo::exists(pendente))
            return Failed;
    }
    if (!jaEmRec && !mesmoArquivo(source, alvo)) {
        exchange::removerOutrasGrafias(alvo);
        if (!copyDurably(source, alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            ctx.err << "Arquivo não pôde ser copiado para " << alvo << Qt::endl;
            return Failed;
        }
    }
    if (!receber(ctx, rec, alvo, carga, jaEmRec))
        return Failed;
    if (!rec.jaRecebido()) {
        ctx.out << (carga ? "Atualização Efetuada com Sucesso" : "Arquivo recebido processado")
                << Qt::endl;
    }
    return Ok;
}

}  // namespace quorvel::cli
