#include "updater/clsAtualizacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/UserInteraction.h"
#include "connlib/Assinatura.h"
#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/Funcoes.h"
#include "updater/Espera.h"
#include "updater/Substituicao.h"
#include "updater/clsBarraDeProgresso.h"

namespace quorrenew {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNome = QStringLiteral("Atualização do Sistema Quorvel");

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

[[noreturn]] void recusar(const QString& porque) {
    registrar(porque);
    violacaoDosArquivos();
}

}  // namespace

clsAtualizacao::clsAtualizacao(clsBarraDeProgresso& barra, RelogioDeEspera& relogio)
    : m_barra(barra), m_relogio(relogio) {
    quorlink::InicializarBiblioteca();
}

QString clsAtualizacao::PastaUpd() const {
    return quorlink::estado().appPath + QStringLiteral("UPD");
}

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

void clsAtualizacao::Esperar(int segundos) {
    quorvel::BusyScope ocupado(quorlink::interacao());
    const qint64 fim = m_relogio.agora() + qint64(segundos) * 1000;
    for (qint64 agora = m_relogio.agora(); agora < fim; agora = m_relogio.agora())
        m_relogio.aguardar(fim - agora);
}

void clsAtualizacao::Mostrar(const QString& avi, const QString& label, int valor, int maximo,
                             bool animar) {
    quorlink::ProcessarEventos();
    m_barra.BarraDeProgressoLigada(0);
    m_barra.BarraDeProgressoMax(maximo);
    m_barra.Animar(avi, kCaption, label, valor, animar);
}

QStringList clsAtualizacao::ListarArquivos(const QString& pasta) const {
    // The ".sig" companions travel with their files; they are not updates.
    QStringList arquivos;
    const QDir d(pasta);
    for (const QString& nome : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!nome.endsWith(QStringLiteral(".sig"), Qt::CaseInsensitive))
            arquivos << nome;
    }
    return arquivos;
}

bool clsAtualizacao::Renomear(const QString& de, const QString& para) {
    return RenomearSobre(de, para);
}

clsAtualizacao::Preparado clsAtualizacao::Preparar(const QString& caminho,
                                                   const QByteArray& chave) {
    const QString nome = quorlink::RetirarArquivoDoPath(caminho.trimmed());
    const qsizetype sublinhado = nome.indexOf(QLatin1Char('_'));
    if (sublinhado < 0)
        throw quorvel::Error(5, kOrigem,
                             QStringLiteral("Chamada de procedimento ou argumento inválido"));
    Preparado p;
    p.origem = caminho;
    p.sistema = quorlink::ArquivoPorNomeLocal(nome.left(sublinhado).toLower() + QLatin1Char('_'));
    if (!p.sistema)
        recusar(QStringLiteral("Arquivo de atualização desconhecido: ") + nome);

    quorlink::AssinaturaDeAtualizacao assinatura;
    if (!quorlink::LerAssinaturaDeAtualizacao(caminho + QStringLiteral(".sig"), &assinatura))
        recusar(QStringLiteral("Atualização sem assinatura: ") + nome);
    QString programa;
    if (!quorlink::LerNomeDeAtualizacao(assinatura.nomeNoServidor, &programa, &p.versao) ||
        quorlink::ArquivoPorNome(programa) != p.sistema)
        recusar(QStringLiteral("Assinatura de outro arquivo: ") + nome + QStringLiteral(" - ") +
                assinatura.nomeNoServidor);
    if (chave.isEmpty())
        recusar(QStringLiteral("Nenhuma chave pública em ") + quorlink::PastaDeProgramas() +
                QStringLiteral("/update.pub"));

    p.destino = quorlink::PastaDeProgramas() + QLatin1Char('/') + p.sistema->instalado;
    // The updater's own file was put in place by the update check.
    const QString verificado =
        p.sistema->atualizador ? caminho : p.destino + QStringLiteral(".new");
    if (!p.sistema->atualizador) {
        p.novo = verificado;
        QDir().mkpath(QFileInfo(p.destino).absolutePath());
        if (!CopiarParaAoLado(caminho, p.novo, p.sistema->executavel))
            throw quorvel::Error(quorvel::kUserError, kOrigem,
                                 QStringLiteral("Não foi possível gravar o arquivo ") + p.novo);
    }
    // Checked on the bytes that will be installed, not on what was downloaded.
    if (!quorlink::AssinaturaValida(verificado, assinatura.nomeNoServidor, assinatura.assinatura,
                                    chave)) {
        if (!p.novo.isEmpty())
            QFile::remove(p.novo);
        recusar(QStringLiteral("Assinatura inválida: ") + nome);
    }
    return p;
}

bool clsAtualizacao::InstalarArquivo(const QString& caminho) {
    for (Preparado& p : m_preparados) {
        if (p.origem != caminho)
            continue;
        if (p.novo.isEmpty())
            return true;
        const QString bak = p.destino + QStringLiteral(".bak");
        if (!GuardarAnterior(p.destino, bak) || !Renomear(p.novo, p.destino))
            throw quorvel::Error(
                quorvel::kUserError, kOrigem,
                QStringLiteral("Não foi possível substituir o arquivo ") + p.destino);
        p.substituido = true;
        p.novo.clear();
        return true;
    }
    return false;
}

void clsAtualizacao::DescartarPreparados() {
    for (const Preparado& p : m_preparados) {
        if (!p.novo.isEmpty())
            QFile::remove(p.novo);
    }
}

void clsAtualizacao::Restaurar() {
    DescartarPreparados();
    for (auto p = m_preparados.rbegin(); p != m_preparados.rend(); ++p) {
        if (p->substituido && !RenomearSobre(p->destino + QStringLiteral(".bak"), p->destino))
            registrar(QStringLiteral("Não foi possível restaurar o arquivo ") + p->destino);
    }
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

    const QStringList arquivos = ListarArquivos(PastaUpd());
    if (arquivos.isEmpty())
        violacao(QStringLiteral("no local de Atualização"));
    Esperar(10);

    // Every file is staged and checked before any installed file changes.
    const QByteArray chave = quorlink::LerChavePublica();
    for (const QString& nome : arquivos) {
        const QString caminho = PastaUpd() + QLatin1Char('/') + nome;
        m_preparados.push_back(Preparar(caminho, chave));
    }
    const int n = int(arquivos.size());
    for (int k = 1; k <= n; ++k) {
        Mostrar(QStringLiteral("FileMove.avi"),
                QStringLiteral("Atualizando o Sistema com os arquivos encontrados..."), k, n);
        Esperar(10);
        if (!InstalarArquivo(PastaUpd() + QLatin1Char('/') + arquivos.at(k - 1)))
            violacaoDosArquivos();
        Esperar(10);
    }

    for (int k = 1; k <= 100; ++k)
        Mostrar(QStringLiteral("FileDelPermanente.avi"),
                QStringLiteral("Excluindo arquivos temporários..."), k);
    Esperar(10);
    quorlink::GravarConfiguracao(quorlink::chave::kTrava, QStringLiteral("DEST"));
    // Recorded so that the check does not fetch the same version again; a
    // record that fails costs at most a second download.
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
    if (!QDir(PastaUpd()).removeRecursively())
        registrar(QStringLiteral("Não foi possível excluir a pasta ") + PastaUpd());
    m_preparados.clear();
    try {
        quorlink::ExcluirInicioAutomatico();
    } catch (const quorvel::Error& e) {
        registrar(e.description());
    }
}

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
