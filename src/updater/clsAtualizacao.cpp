/*
 * Drives one update run. It shows paced progress displays and rolls back any set a killed run left
 * behind. It then examines every file of UPD/, stages each as .new beside its target and checks
 * its signature there, keeps each target as .bak and writes the record. Only then are the staged
 * files renamed into place and the record removed. A failure is caught at the top, where staged
 * copies are discarded and, once the record exists, the set is rolled back; the closing step then
 * reports, removes UPD/ and clears automatic start.
 */
#include "updater/clsAtualizacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "common/DurableFile.h"
#include "common/Installation.h"
#include "common/Paths.h"
#include "common/RegularFile.h"
#include "common/UserInteraction.h"
#include "connlib/Assinatura.h"
#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/Funcoes.h"
#include "updater/Diario.h"
#include "updater/Espera.h"
#include "updater/Substituicao.h"
#include "updater/clsBarraDeProgresso.h"

namespace quorrenew {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNome = QStringLiteral("Atualização do Sistema Quorvel");

// Always throws the same user error, and only the last words given by ONDE differ between callers.
[[noreturn]] void violacao(const QString& onde) {
    throw quorvel::Error(quorvel::kUserError, kOrigem,
                         QStringLiteral("Não foi possível localizar os arquivos de Atualização do "
                                        "Sistema\r\nou\r\nocorreu violação de arquivos ") +
                             onde);
}

[[noreturn]] void violacaoDosArquivos() {
    violacao(QStringLiteral("de Atualização"));
}

// The log tells why a file was refused; the report only says that one was.
void registrar(const QString& descricao) {
    try {
        quorlink::GravarArquivoDeLog(kOrigem, descricao, QString(QChar(u'\0')));
    } catch (const std::exception& e) {
        qWarning("quorrenew: log not written: %s", e.what());
    }
}

// The detailed reason goes to the log only; the user sees the general violation whatever the
// cause.
[[noreturn]] void recusar(const QString& porque) {
    registrar(porque);
    violacaoDosArquivos();
}

}  // namespace

// The library is initialised here, before any method reads its state, folders or settings.
clsAtualizacao::clsAtualizacao(clsBarraDeProgresso& barra, RelogioDeEspera& relogio)
    : m_barra(barra), m_relogio(relogio) {
    quorlink::InicializarBiblioteca();
}

// Joined without a separator: with appPath "/data/" this gives "/data/UPD".
QString clsAtualizacao::PastaUpd() const {
    return quorlink::estado().appPath + QStringLiteral("UPD");
}

// Lines are joined with CR LF and one more CR LF ends the text; the empty strings make the blank
// lines between paragraphs.
QString clsAtualizacao::TextoDeSucesso(const QString& nome, const QString& telefone) {
    return QStringList{QStringLiteral("TREVALINOS Seguros - ") + nome,
                       QString(),
                       QStringLiteral("O processamento de ") + nome +
                           QStringLiteral(" foi concluído com sucesso"),
                       QString(),
                       QStringLiteral("O Sistema Quorvel está disponível para operação."),
                       QString(),
                       QStringLiteral("Em caso de dúvidas, favor entrar em contato com nosso "
                                      "Departamento de Informática"),
                       QStringLiteral("Telefone: ") + telefone}
               .join(kCrLf) +
           kCrLf;
}

// The last element is empty, so the joined text still ends in CR LF; the error's description
// stands on a line of its own.
QString clsAtualizacao::TextoDoRelatorio(const quorvel::Error& erro, const QString& telefone) {
    return QStringList{
        QStringLiteral("ATENÇÃO ..."),
        QString(),
        QStringLiteral("Processamento Encerrado"),
        QString(),
        QStringLiteral("Durante o processamento da operação, foi encontrado o seguinte erro:"),
        QString(),
        QStringLiteral("Número do Erro: ") + QString::number(erro.number()),
        QStringLiteral("Local do Erro: ") + erro.source(),
        QStringLiteral("Descrição do Erro: "),
        erro.description(),
        QString(),
        QStringLiteral("Você deverá acessar novamente o Quorvel."),
        QString(),
        QStringLiteral("Em caso de dúvidas, favor anotar todo o conteúdo desta tela e"),
        QStringLiteral("entrar em contato com nosso Departamento de Informática"),
        QStringLiteral("Telefone: ") + telefone,
        QString()}
        .join(kCrLf);
}

// The end is fixed once and each wait asks only for what is left: with the clock at 500 and 2
// seconds, fim is 2500; if aguardar returns at 1800, the next wait is 700.
void clsAtualizacao::Esperar(int segundos) {
    quorvel::BusyScope ocupado(quorlink::interacao());
    const qint64 fim = m_relogio.agora() + qint64(segundos) * 1000;
    for (qint64 agora = m_relogio.agora(); agora < fim; agora = m_relogio.agora())
        m_relogio.aguardar(fim - agora);
}

// Events run first so earlier displays repaint; then the bar is reset with 0, given MAXIMO, and
// the clip, caption and label are shown at VALOR.
void clsAtualizacao::Mostrar(const QString& avi, const QString& label, int valor, int maximo,
                             bool animar) {
    quorlink::ProcessarEventos();
    m_barra.BarraDeProgressoLigada(0);
    m_barra.BarraDeProgressoMax(maximo);
    m_barra.Animar(avi, kCaption, label, valor, animar);
}

QStringList clsAtualizacao::ListarArquivos(const QString& pasta) const {
    // What stands in UPD/ came from outside: a link there (the folder or an
    // entry) is never followed, and a FIFO or a device never opened.
    if (!quorvel::isRealFolder(pasta)) {
        // A missing folder gives an empty list, which the caller reports; anything else at that
        // path, a dangling link included, is refused.
        if (QFileInfo(pasta).isSymLink() || QFileInfo::exists(pasta)) {
            registrar(QStringLiteral("Pasta de atualização recusada, não é uma pasta: ") + pasta);
            violacao(QStringLiteral("no local de Atualização"));
        }
        return {};
    }
    QStringList arquivos;
    const QDir d(pasta);
    // Hidden and system entries are listed too, so none escapes the check; names come sorted,
    // which fixes the order of staging and installing.
    const QStringList nomes = d.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& nome : nomes) {
        // A negative size marks an entry that is not a regular file, and one such entry refuses
        // the whole set before anything is staged.
        if (quorvel::regularFileSize(d.filePath(nome)) < 0)
            recusar(QStringLiteral("Entrada de atualização que não é um arquivo comum: ") + nome);
        // The ".sig" companions travel with their files; they are not updates.
        if (!nome.endsWith(QStringLiteral(".sig"), Qt::CaseInsensitive))
            arquivos << nome;
    }
    return arquivos;
}

// A negative size never raises the maximum; with a largest file of 10 MiB the limit is 20 MiB + 64
// MiB = 84 MiB.
qint64 clsAtualizacao::LimiteDeLeitura() {
    qint64 maior = 0;
    for (const quorlink::ArquivoDoSistema& a : quorlink::ArquivosDoSistema())
        maior = qMax(maior, quorvel::regularFileSize(quorlink::PastaDeProgramas() +
                                                     QLatin1Char('/') + a.instalado));
    return 2 * maior + (qint64(64) << 20);
}

bool clsAtualizacao::Renomear(const QString& de, const QString& para) {
    return RenomearSobre(de, para);
}

void clsAtualizacao::AntesDoPasso(const QString&) {}

clsAtualizacao::Preparado clsAtualizacao::Examinar(const QString& caminho,
                                                   const QByteArray& chave) const {
    const QString nome = quorlink::RetirarArquivoDoPath(caminho.trimmed());
    // The program is named by the text before the first underscore: "Prog_1.2" looks up "prog_"; a
    // name with no underscore is an invalid-argument error.
    const qsizetype sublinhado = nome.indexOf(QLatin1Char('_'));
    if (sublinhado < 0)
        throw quorvel::Error(5, kOrigem,
                             QStringLiteral("Chamada de procedimento ou argumento inválido"));
    Preparado p;
    p.origem = caminho;
    p.sistema = quorlink::ArquivoPorNomeLocal(nome.left(sublinhado).toLower() + QLatin1Char('_'));
    if (!p.sistema)
        recusar(QStringLiteral("Arquivo de atualização desconhecido: ") + nome);

    if (!quorlink::LerAssinaturaDeAtualizacao(caminho + QStringLiteral(".sig"), &p.assinatura))
        recusar(QStringLiteral("Atualização sem assinatura: ") + nome);
    QString programa;
    // The server name in the .sig must parse and lead to the same table entry, so a signature
    // cannot be carried over to another program.
    if (!quorlink::LerNomeDeAtualizacao(p.assinatura.nomeNoServidor, &programa, &p.versao) ||
        quorlink::ArquivoPorNome(programa) != p.sistema)
        recusar(QStringLiteral("Assinatura de outro arquivo: ") + nome + QStringLiteral(" - ") +
                p.assinatura.nomeNoServidor);
    // An empty key is refused after the signature is read but before anything is copied.
    if (chave.isEmpty())
        recusar(QStringLiteral("Nenhuma chave pública em ") + quorlink::PastaDeProgramas() +
                QStringLiteral("/update.pub"));
    // Two files for one program would be staged to the same name.
    for (const Preparado& outro : m_preparados) {
        if (outro.sistema == p.sistema)
            recusar(QStringLiteral("Dois arquivos de atualização para ") + p.sistema->instalado +
                    QStringLiteral(": ") + quorlink::RetirarArquivoDoPath(outro.origem) +
                    QStringLiteral(" e ") + nome);
    }
    // A signed file stays signed: an older one must not come back over a
    // newer one.
    const QString aplicada = quorlink::VersaoAplicada(*p.sistema);
    // An empty applied version means none is recorded, and any version passes.
    if (!aplicada.isEmpty() && p.versao < aplicada)
        recusar(QStringLiteral("Versão anterior à aplicada (") + aplicada + QStringLiteral("): ") +
                p.assinatura.nomeNoServidor);

    p.destino = quorlink::PastaDeProgramas() + QLatin1Char('/') + p.sistema->instalado;
    // existia decides the rollback: a target that was absent is removed instead of restored from
    // .bak.
    p.existia = QFileInfo::exists(p.destino);
    // The updater's own file was put in place by the update check.
    if (!p.sistema->atualizador)
        p.novo = p.destino + QStringLiteral(".new");
    return p;
}

void clsAtualizacao::Preparar(Preparado& p, const QByteArray& chave, qint64 limite) {
    const QString nome = quorlink::RetirarArquivoDoPath(p.origem);
    if (!p.novo.isEmpty()) {
        AntesDoPasso(QStringLiteral("preparar ") + p.sistema->instalado);
        QDir().mkpath(QFileInfo(p.destino).absolutePath());
        // Recusada throws through recusar, which never returns, so no case runs into the next.
        switch (CopiarParaAoLado(p.origem, p.novo, p.sistema->executavel, limite)) {
            case Copia::Feita:
                break;
            case Copia::Recusada:
                recusar(QStringLiteral("Arquivo de atualização recusado (não é um arquivo comum ou "
                                       "é maior que o limite): ") +
                        nome);
            case Copia::FalhaDeGravacao:
                throw quorvel::Error(quorvel::kUserError, kOrigem,
                                     QStringLiteral("Não foi possível gravar o arquivo ") + p.novo);
        }
    }
    // Checked on the bytes that will be installed, not on what was downloaded.
    const QString verificado = p.novo.isEmpty() ? p.origem : p.novo;
    // For the updater's own file there is no .new, so the file in UPD/ is checked; the same limit
    // caps the bytes read.
    if (!quorlink::AssinaturaValida(verificado, p.assinatura.nomeNoServidor,
                                    p.assinatura.assinatura, chave, limite))
        recusar(QStringLiteral("Assinatura inválida: ") + nome);
}

void clsAtualizacao::GuardarAnteriores() {
    std::vector<EntradaDoDiario> entradas;
    for (const Preparado& p : m_preparados) {
        // The updater's own file gets no .bak and no entry, so a rollback never touches it.
        if (p.novo.isEmpty())
            continue;
        AntesDoPasso(QStringLiteral("guardar ") + p.sistema->instalado);
        const QString bak = p.destino + QStringLiteral(".bak");
        // A target that already holds these bytes was put there by a run
        // that ended before it could say so: its .bak is still the old one.
        const bool jaAplicado = quorvel::sameBytes(p.destino, p.novo);
        // Every .bak is on the disk before the record names it.
        if (!jaAplicado && (!GuardarAnterior(p.destino, bak) || !quorvel::syncFolderOf(bak)))
            throw quorvel::Error(quorvel::kUserError, kOrigem,
                                 QStringLiteral("Não foi possível guardar o arquivo ") + p.destino);
        // Entries keep the order of m_preparados, the sorted names; the rollback walks them
        // backwards.
        entradas.push_back({p.sistema->instalado, p.existia});
    }
    AntesDoPasso(QStringLiteral("diario"));
    if (!GravarDiario(quorlink::PastaDeProgramas(), entradas))
        throw quorvel::Error(quorvel::kUserError, kOrigem,
                             QStringLiteral("Não foi possível gravar o arquivo ") +
                                 ArquivoDoDiario(quorlink::PastaDeProgramas()));
    // From here a failure rolls back from the record instead of only discarding .new copies.
    m_diarioGravado = true;
}

bool clsAtualizacao::InstalarArquivo(const QString& caminho) {
    for (Preparado& p : m_preparados) {
        if (p.origem != caminho)
            continue;
        if (p.novo.isEmpty())
            return true;
        AntesDoPasso(QStringLiteral("substituir ") + p.sistema->instalado);
        if (!Renomear(p.novo, p.destino))
            throw quorvel::Error(
                quorvel::kUserError, kOrigem,
                QStringLiteral("Não foi possível substituir o arquivo ") + p.destino);
        // Clearing novo marks the file installed: a repeat call returns true without renaming, and
        // DescartarPreparados skips it.
        p.novo.clear();
        return true;
    }
    // A path that was never staged gives false, which the caller turns into a violation.
    return false;
}

// Only files still staged are unlinked; installed ones were cleared, and unlink failures are
// ignored.
void clsAtualizacao::DescartarPreparados() {
    for (const Preparado& p : m_preparados) {
        if (!p.novo.isEmpty())
            ::unlink(QFile::encodeName(p.novo).constData());
    }
}

void clsAtualizacao::DesfazerInterrompido() {
    const QString pasta = quorlink::PastaDeProgramas();
    const std::optional<std::vector<EntradaDoDiario>> entradas = LerDiario(pasta);
    if (!entradas)
        return;
    AntesDoPasso(QStringLiteral("desfazer"));
    for (auto e = entradas->rbegin(); e != entradas->rend(); ++e) {
        const QString destino = pasta + QLatin1Char('/') + e->instalado;
        const QString bak = destino + QStringLiteral(".bak");
        ::unlink(QFile::encodeName(destino + QStringLiteral(".new")).constData());
        bool feito = true;
        // An absent target is removed; one that existed is restored from its .bak when that is a
        // regular file, and is otherwise left as it is.
        if (!e->existia)
            feito = quorvel::removeWithoutFollowing(destino);
        else if (quorvel::regularFileSize(bak) >= 0)
            feito = RenomearSobre(bak, destino);
        // A failed entry stops the rollback before the record is removed, so the next run tries
        // again.
        if (!feito) {
            registrar(QStringLiteral("Não foi possível restaurar o arquivo ") + destino);
            throw quorvel::Error(quorvel::kUserError, kOrigem,
                                 QStringLiteral("Não foi possível restaurar o arquivo ") + destino);
        }
    }
    if (!ApagarDiario(pasta))
        throw quorvel::Error(
            quorvel::kUserError, kOrigem,
            QStringLiteral("Não foi possível excluir o arquivo ") + ArquivoDoDiario(pasta));
    registrar(QStringLiteral("Atualização interrompida desfeita"));
}

// The rollback runs only when this run wrote the record; its error is only logged, since the
// failure that started this is the one reported.
void clsAtualizacao::Restaurar() {
    DescartarPreparados();
    if (m_diarioGravado) {
        try {
            DesfazerInterrompido();
        } catch (const quorvel::Error& e) {
            registrar(e.description());
        }
    }
    m_diarioGravado = false;
    m_preparados.clear();
}

void clsAtualizacao::Passos() {
    for (int i = 1; i <= 100; ++i)
        Mostrar(QStringLiteral("FindComp.avi"),
                QStringLiteral("Procurando Atualizações disponíveis em seu computador..."), i);
    Esperar(10);
    for (int j = 1; j <= 100; ++j)
        Mostrar(QStringLiteral("FindFile.avi"),
                QStringLiteral("Procurando arquivos de atualização..."), j);
    Esperar(10);

    // A set a killed run left half in place goes back first, so that its
    // .bak files are never taken for the current ones.
    if (quorvel::isPortableInstallation(quorlink::PastaDeProgramas()))
        DesfazerInterrompido();
    const QStringList arquivos = ListarArquivos(PastaUpd());
    if (arquivos.isEmpty())
        violacao(QStringLiteral("no local de Atualização"));
    Esperar(10);

    // A packaged installation is updated by its package: its program folder
    // is never written.
    if (!quorvel::isPortableInstallation(quorlink::PastaDeProgramas()))
        recusar(QStringLiteral("Instalação sem o marcador portable, atualizada pelo pacote: ") +
                quorlink::PastaDeProgramas());
    // Every file is examined, then staged and checked, before any installed
    // file changes.
    const QByteArray chave = quorlink::LerChavePublica();
    // Examined in sorted order; each call sees the earlier files in m_preparados and so catches
    // two files for one program.
    for (const QString& nome : arquivos)
        m_preparados.push_back(Examinar(PastaUpd() + QLatin1Char('/') + nome, chave));
    const qint64 limite = LimiteDeLeitura();
    for (Preparado& p : m_preparados)
        Preparar(p, chave, limite);
    GuardarAnteriores();

    // n counts the listed files, and step k installs the k-th name, so the bar shows k of n.
    const int n = int(arquivos.size());
    for (int k = 1; k <= n; ++k) {
        Mostrar(QStringLiteral("FileMove.avi"),
                QStringLiteral("Atualizando o Sistema com os arquivos encontrados..."), k, n);
        Esperar(10);
        if (!InstalarArquivo(PastaUpd() + QLatin1Char('/') + arquivos.at(k - 1)))
            violacaoDosArquivos();
        Esperar(10);
    }
    AntesDoPasso(QStringLiteral("apagar diario"));
    // Failing to remove the record is only logged, since every file is already in place.
    if (!ApagarDiario(quorlink::PastaDeProgramas()))
        registrar(QStringLiteral("Não foi possível excluir o arquivo ") +
                  ArquivoDoDiario(quorlink::PastaDeProgramas()));
    m_diarioGravado = false;

    for (int k = 1; k <= 100; ++k)
        Mostrar(QStringLiteral("FileDelPermanente.avi"),
                QStringLiteral("Excluindo arquivos temporários..."), k);
    Esperar(10);
    AntesDoPasso(QStringLiteral("DEST"));
    quorlink::GravarConfiguracao(quorlink::chave::kTrava, QStringLiteral("DEST"));
    // Recorded so that the check does not fetch the same version again; a
    // record that fails costs at most a second download.
    AntesDoPasso(QStringLiteral("versoes"));
    try {
        for (const Preparado& p : m_preparados)
            quorlink::GravarVersaoAplicada(*p.sistema, p.versao);
    } catch (const quorvel::Error& e) {
        registrar(e.description());
    }
    quorlink::interacao().message(TextoDeSucesso(kNome, quorlink::LerTelefoneSuporte()),
                                  quorvel::Icon::Warning,
                                  QStringLiteral("TREVALINOS Seguros - ") + kNome);
}

void clsAtualizacao::Encerrar(const std::optional<quorvel::Error>& falha) {
    // Every step runs, whatever the one before did.
    try {
        // With animar false the window closes at value 0, before any message box appears.
        Mostrar(QStringLiteral("FileDelPermanente.avi"),
                QStringLiteral("Excluindo arquivos temporários..."), 0, 100, false);
    } catch (const std::exception& e) {
        qWarning("quorrenew: progress window not closed: %s", e.what());
    }
    if (falha) {
        registrar(falha->description());
        quorlink::interacao().message(TextoDoRelatorio(*falha, quorlink::LerTelefoneSuporte()),
                                      quorvel::Icon::Critical,
                                      QStringLiteral("TREVALINOS Seguros"));
    }
    // A link in UPD/'s place is removed itself; nothing it points to is.
    AntesDoPasso(QStringLiteral("remover UPD"));
    if (!quorvel::removeWithoutFollowing(PastaUpd()))
        registrar(QStringLiteral("Não foi possível excluir a pasta ") + PastaUpd());
    m_preparados.clear();
    try {
        AntesDoPasso(QStringLiteral("inicio automatico"));
        quorlink::ExcluirInicioAutomatico();
    } catch (const quorvel::Error& e) {
        registrar(e.description());
    }
}

// Any exception becomes one error relabelled with kOrigem; a failure is rolled back before the
// closing step reports it, and true comes back only when nothing escaped.
bool clsAtualizacao::Quorvel() {
    std::optional<quorvel::Error> falha;
    try {
        Passos();
    } catch (const quorvel::Error& e) {
        falha = e.relabelled(kOrigem);
    } catch (const std::exception& e) {
        falha = quorvel::Error(quorvel::kUserError, kOrigem, QString::fromLocal8Bit(e.what()));
    }
    if (falha)
        Restaurar();
    Encerrar(falha);
    return !falha;
}

}  // namespace quorrenew
