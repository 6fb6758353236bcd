#include "connlib/Atualizar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <utility>

#include "common/DurableFile.h"
#include "common/Installation.h"
#include "common/Paths.h"
#include "common/RegularFile.h"
#include "common/UserInteraction.h"
#include "connlib/ArquivosDoSistema.h"
#include "connlib/Assinatura.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/Ftp.h"
#include "connlib/Funcoes.h"

namespace quorlink {

namespace {

const QString kModulo = QStringLiteral("Atualização - ");
const QString kCrLf = QStringLiteral("\r\n");

QString linhas(const QStringList& l) {
    return l.join(kCrLf);
}

// A log line that never stops the check: the log is a record, not a step.
void registrar(const QString& local, const QString& descricao) {
    try {
        GravarArquivoDeLog(local, descricao, QString(QChar(u'\0')));
    } catch (const std::exception& e) {
        qWarning("quorlink: log not written: %s", e.what());
    }
}

QString pastaUpd() {
    return estado().appPath + QStringLiteral("UPD");
}

// Nothing waits in UPD/ unless it is a real folder with something in it: a
// link in its place is never followed (the updater and the next check
// remove it).
bool pastaVazia(const QString& pasta) {
    if (!quorvel::isRealFolder(pasta))
        return true;
    return QDir(pasta).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                               QDir::System);
}

QString caminhoInstalado(const ArquivoDoSistema& a) {
    return PastaDeProgramas() + QLatin1Char('/') + a.instalado;
}

QString caminhoAtualizador() {
    const ArquivoDoSistema* a = ArquivoPorNome(QStringLiteral("Quorrenew"));
    return caminhoInstalado(*a);
}

QString textoAtualizadorAusente() {
    return linhas({QStringLiteral("Existem atualizações disponíveis para o Sistema Quorvel"),
                   QStringLiteral("Entretanto, em seu computador não existe o aplicativo "
                                  "necessário"),
                   QStringLiteral("para executar esta operação."), QString(),
                   QStringLiteral("Você deverá solicitar imediatamente o aplicativo: QUORRENEW "
                                  "junto ao TREVALINOS"),
                   QStringLiteral("Caso contrário, o sistema não poderá executar perfeitamente "
                                  "todas as suas tarefas"),
                   QString(),
                   QStringLiteral("Após a instalação do Quorrenew, você deverá acessar "
                                  "novamente o QUORVEL para"),
                   QStringLiteral("processamento das atualizações do sistema")});
}

// One update file chosen from the listing.
struct Escolhida {
    QString arquivo;  // name on the server
    QString versao;   // yyyymmddhhmm
    const ArquivoDoSistema* sistema;
};

// The highest version of each known program file, in listing order.
// Anything else is skipped and logged.
std::vector<Escolhida> escolher(const QStringList& lista) {
    const QString onde = kModulo + QStringLiteral("Listar Atualizações");
    std::vector<Escolhida> escolhidas;
    for (const QString& u : lista) {
        QString nome;
        QString versao;
        if (!LerNomeDeAtualizacao(u, &nome, &versao)) {
            registrar(onde, QStringLiteral("Nome de atualização desconhecido: ") + u);
            continue;
        }
        const ArquivoDoSistema* a = ArquivoPorNome(nome);
        if (!a) {
            registrar(onde, QStringLiteral("Programa desconhecido, atualização ignorada: ") + u);
            continue;
        }
        auto igual = std::find_if(escolhidas.begin(), escolhidas.end(),
                                  [a](const Escolhida& e) { return e.sistema == a; });
        if (igual == escolhidas.end())
            escolhidas.push_back({u, versao, a});
        else if (versao > igual->versao)
            *igual = {u, versao, a};
    }
    return escolhidas;
}

QStringList listarAtualizacoes() {
    return Rotulado(kModulo + QStringLiteral("Listar Atualizações"), [] {
        MostrarProgresso(QStringLiteral("FindFile.avi"), QStringLiteral("Pesquisando..."),
                         QStringLiteral("Atualizações do Sistema..."), ProximoValor());
        return ListarArquivosFTP(QStringLiteral("ATIVA"), QStringLiteral(".upd"));
    });
}

// True when the installed file is older than the version, or missing, and
// the updater has not applied this version already (a version dated ahead
// of the local clock stays newer than the file it became).
bool necessaria(const Escolhida& e) {
    return Rotulado(kModulo + QStringLiteral("Montar Lista de Arquivos Antigos"), [&] {
        registrar(kModulo + QStringLiteral("Montar Lista De Arquivos Antigos"),
                  QStringLiteral("Capturando arquivo ") + e.sistema->instalado);
        const QString aplicada = VersaoAplicada(*e.sistema);
        if (!aplicada.isEmpty() && aplicada >= e.versao)
            return false;
        const QFileInfo instalado(caminhoInstalado(*e.sistema));
        if (!instalado.isFile())
            return true;
        return instalado.lastModified().toString(QStringLiteral("yyyyMMddHHmm")) < e.versao;
    });
}

// Puts ORIGEM at DESTINO through a file beside it, so that the previous file
// stays until the new one is complete.
bool substituir(const QString& origem, const QString& destino, bool executavel) {
    QFile de(origem);
    QSaveFile para(destino);
    para.setDirectWriteFallback(false);
    if (!de.open(QIODevice::ReadOnly) || !para.open(QIODevice::WriteOnly))
        return false;
    while (!de.atEnd()) {
        const QByteArray bloco = de.read(1 << 16);
        if (bloco.isEmpty() || para.write(bloco) != bloco.size()) {
            para.cancelWriting();
            return false;
        }
    }
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executavel)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return para.setPermissions(p) && quorvel::commitDurably(para);
}

// Downloads E with its signature; keeps both in UPD/ only when the
// signature holds. False (logged) for a refused file or a failed download:
// one bad update never stops the road that ran the check.
bool baixar(const Escolhida& e) {
    const QString onde = kModulo + QStringLiteral("Download de Atualização do Sistema");
    return Rotulado(onde, [&] {
        MostrarProgresso(QStringLiteral("DownNet.avi"), QStringLiteral("Downloading Update..."),
                         QStringLiteral("Downloading arquivos atualizados..."), ProximoValor());
        const QByteArray chave = LerChavePublica();
        if (chave.isEmpty()) {
            registrar(onde, QStringLiteral("Atualização recusada, nenhuma chave pública em ") +
                                PastaDeProgramas() + QStringLiteral("/update.pub: ") + e.arquivo);
            return false;
        }
        // Beside UPD/, not in it: a half-done download must not lock.
        QTemporaryDir temporaria(estado().appPath + QStringLiteral(".upd-XXXXXX"));
        if (!temporaria.isValid())
            Falhar(9);
        const QString sig = temporaria.filePath(QStringLiteral("sig"));
        try {
            DownloadArquivoFTP(e.arquivo + QStringLiteral(".sig"), QStringLiteral("ATIVA"), sig);
        } catch (const quorvel::Error&) {
            registrar(onde, QStringLiteral("Atualização recusada, sem assinatura: ") + e.arquivo);
            return false;
        }
        QFile arquivoSig(sig);
        const QByteArray assinatura =
            arquivoSig.open(QIODevice::ReadOnly) ? arquivoSig.read(4096).trimmed() : QByteArray();
        const QString baixado = temporaria.filePath(QStringLiteral("upd"));
        try {
            DownloadArquivoFTP(e.arquivo, QStringLiteral("ATIVA"), baixado);
        } catch (const quorvel::Error& erro) {
            registrar(onde, QStringLiteral("Atualização não baixada: ") + e.arquivo +
                                QStringLiteral(" - ") + erro.description());
            return false;
        }
        if (!AssinaturaValida(baixado, e.arquivo, assinatura, chave)) {
            registrar(onde,
                      QStringLiteral("Atualização recusada, assinatura inválida: ") + e.arquivo);
            return false;
        }
        // A link or a file in UPD/'s place is removed, never written through.
        if (!quorvel::makeRealOwnerOnlyFolder(pastaUpd()))
            Falhar(9);
        // The updater checks the file again against this companion.
        const QString destino = pastaUpd() + QLatin1Char('/') + e.sistema->local;
        GravarAssinaturaDeAtualizacao(destino + QStringLiteral(".sig"), {e.arquivo, assinatura});
        QFile::remove(destino);
        if (!quorvel::renameDurably(baixado, destino)) {
            QFile::remove(destino + QStringLiteral(".sig"));
            Falhar(9);
        }
        return true;
    });
}

// The updater replaces files in the program folder. Only a portable
// installation lets it: a packaged one is updated by its package and its
// folder is never written, whoever runs the program. When this user cannot
// write there either, a download would only lock the system for good.
bool pastaDeProgramasGravavel() {
    const QString pasta = PastaDeProgramas();
    QString porque;
    if (!quorvel::isPortableInstallation(pasta)) {
        porque = QStringLiteral(
            "Atualizações não baixadas: instalação sem o marcador portable "
            "(atualizada pelo pacote) em ");
    } else {
        QTemporaryFile teste(pasta + QStringLiteral("/.quorvel-XXXXXX"));
        if (teste.open())
            return true;
        porque = QStringLiteral(
            "Atualizações não baixadas: sem permissão de gravação na pasta "
            "de programas ");
    }
    static QSet<QString> avisadas;
    if (!avisadas.contains(pasta)) {
        avisadas.insert(pasta);
        registrar(kModulo + QStringLiteral("Existe Update do Sistema"), porque + pasta);
    }
    return false;
}

// The updater started once the program has ended ("Sim" to the restart).
struct AtualizadorAgendado {
    QString programa;
    QStringList argumentos;
    QString pasta;
};
AtualizadorAgendado& agendado() {
    static AtualizadorAgendado a;
    return a;
}

void iniciarAoSair() {
    IniciarAtualizadorAgendado();
}

QStringList argumentosDoAtualizador() {
    QString raiz = estado().appPath;
    while (raiz.size() > 1 && raiz.endsWith(QLatin1Char('/')))
        raiz.chop(1);
    return {QStringLiteral("--home"), raiz};
}

}  // namespace

QString TextoSistemaTravado() {
    return QStringLiteral(
        "Atenção...\r\n\r\nO Sistema Quorvel está aguardando que o "
        "computador\r\nseja reiniciado para completar a instalação das "
        "atualizações disponíveis");
}

Atualizar::Atualizar() {
    InicializarBiblioteca();
}

bool Atualizar::SistemaTravado() {
    if (LerConfiguracao(chave::kTrava).trimmed() == QStringLiteral("TRAV"))
        return true;
    // The data root always has an UPD folder; updates wait when it holds
    // something.
    return !pastaVazia(pastaUpd());
}

bool Atualizar::ExisteUpdateDoSistema() {
    return Rotulado(kModulo + QStringLiteral("Existe Update do Sistema"), [&] {
        bool resultado = false;
        EstadoBiblioteca& e = estado();
        e.contadorProgresso = e.inicioProgresso;
        MostrarProgresso(QStringLiteral("FindComp.avi"), QStringLiteral("Conectando..."),
                         QStringLiteral("Trevalinos..."), ProximoValor());
        m_lista = listarAtualizacoes();
        for (const Escolhida& u : escolher(m_lista)) {
            MostrarProgresso(QStringLiteral("FindFile.avi"), QStringLiteral("Analisando..."),
                             QStringLiteral("Arquivos do Sistema Quorvel em seu computador..."),
                             ProximoValor());
            if (!necessaria(u))
                continue;
            if (!pastaDeProgramasGravavel())
                break;
            if (!QFileInfo(caminhoAtualizador()).isFile()) {
                if (pastaVazia(pastaUpd()))
                    quorvel::removeWithoutFollowing(pastaUpd());
                throw quorvel::Error(quorvel::kUserError, QString(), textoAtualizadorAusente());
            }
            if (!baixar(u))
                continue;
            resultado = true;
            if (u.sistema->atualizador &&
                !substituir(pastaUpd() + QLatin1Char('/') + u.sistema->local, caminhoAtualizador(),
                            true))
                registrar(kModulo + QStringLiteral("Download de Atualização do Sistema"),
                          QStringLiteral("Não foi possível substituir o atualizador ") +
                              caminhoAtualizador());
        }
        if (!resultado && pastaVazia(pastaUpd())) {
            // Nothing waits to be applied: a lock left over from an updater
            // that failed has nothing to wait for.
            if (quorvel::isRealFolder(pastaUpd()))
                QDir().rmdir(pastaUpd());
            else
                quorvel::removeWithoutFollowing(pastaUpd());
            if (LerConfiguracao(chave::kTrava).trimmed() == QStringLiteral("TRAV")) {
                ExcluirConfiguracao(chave::kTrava);
                ExcluirInicioAutomatico();
                registrar(kModulo + QStringLiteral("Existe Update do Sistema"),
                          QStringLiteral("Trava sem atualizações pendentes retirada"));
            }
        }
        return resultado;
    });
}

void Atualizar::TravarSistema() {
    EstadoBiblioteca& e = estado();
    GravarConfiguracao(chave::kTrava, QStringLiteral("TRAV"));
    GravarInicioAutomatico(caminhoAtualizador(), argumentosDoAtualizador());
    const QString texto =
        linhas({QStringLiteral("Cliente: ") + e.nomeCliente,
                QStringLiteral("Sistema: ") + e.descricaoSistema, QString(),
                QStringLiteral("Existem atualizações para o Sistema Quorvel"),
                QStringLiteral("Estas atualizações já estão disponíveis em seu computador"),
                QString(), QStringLiteral("É de vital importância que você reinicie-o para que"),
                QStringLiteral("o Quorvel complete a instalação das atualizações"), QString(),
                QStringLiteral("Lembramos que enquanto esta operação não for concluída,"),
                QStringLiteral("o Quorvel não funcionará corretamente, podendo causar erros"),
                QStringLiteral("de diversas naturezas."), QString(),
                QStringLiteral("Em caso de dúvidas, entre em contato com nosso Suporte Técnico"),
                Mensagem(46), QString(), QStringLiteral("Deseja reiniciar o computador agora ?"),
                QString(),
                QStringLiteral("Em caso afirmativo, SALVE todos os aplicativos abertos em seu "
                               "computador")}) +
        kCrLf;
    const QString titulo = e.nomeCliente + QStringLiteral(" - ") + e.descricaoSistema;
    if (!interacao().ask(texto, quorvel::Icon::Warning, titulo, quorvel::Answer::No)) {
        throw quorvel::Error(
            quorvel::kUserError, kModulo + QStringLiteral("Travar Sistema"),
            QStringLiteral("\r\n\r\nAtenção...\r\n\r\nVocê decidiu não reiniciar o "
                           "computador\r\n\r\nO Sistema Quorvel não poderá executar todas as "
                           "operações\r\nnecessárias para seu perfeito funcionamento até que "
                           "você\r\nreinicie o computador"));
    }
    // No restart of the computer: the program ends cleanly, and the updater
    // starts once it has. Its autostart entry stays in case it cannot finish.
    agendado() = {caminhoAtualizador(), argumentosDoAtualizador(), PastaDeProgramas()};
    static bool rotinaRegistrada = false;
    if (!QCoreApplication::instance()) {
        IniciarAtualizadorAgendado();
    } else if (!rotinaRegistrada) {
        rotinaRegistrada = true;
        qAddPostRoutine(iniciarAoSair);
    }
    interacao().endProgram(0);
}

void IniciarAtualizadorAgendado() {
    const AtualizadorAgendado a = std::exchange(agendado(), {});
    if (a.programa.isEmpty())
        return;
    if (!QProcess::startDetached(a.programa, a.argumentos, a.pasta))
        registrar(kModulo + QStringLiteral("Travar Sistema"),
                  QStringLiteral("Não foi possível iniciar o atualizador ") + a.programa);
}

}  // namespace quorlink
