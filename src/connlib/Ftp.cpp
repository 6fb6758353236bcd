/*
 * Lists, downloads, deletes and uploads files on the configured FTP server through libcurl,
 * opening one new Conexao per call. Conexao reads the settings, applies timeouts, TLS and
 * certificate checks, and reads the server's replies through a debug callback to learn whether it
 * connected and whether TLS was accepted, recording TLS servers in the settings so later
 * connections require it. A failed transfer becomes either a specific failure text or a catalogue
 * row chosen by code and operation. Names are checked by nomeSeguro before any connection opens;
 * downloads go through QSaveFile and uploads under a ".part" name renamed when complete.
 */
#include "connlib/Ftp.h"

#include <curl/curl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>

#include "common/DurableFile.h"
#include "common/UserInteraction.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/Funcoes.h"

namespace quorlink {

namespace {

// Location prefix for errors; each public call appends its own operation.
const QString kModulo = QStringLiteral("Módulo FTP - ");

enum class Operacao { Listar, Download, Excluir, Upload };

// The catalogue row for a failed call. The password never reaches the
// text: only catalogue rows are used.
int linhaDoErro(CURLcode code, Operacao op) {
    // Connection-level codes map to one row whatever the operation, e.g. a timeout gives 25 and a
    // denied login 39; other codes get the operation's own row, and an unmapped code while listing
    // reaches 38.
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_GOT_NOTHING:
            return 25;
        case CURLE_LOGIN_DENIED:
            return 39;
        case CURLE_REMOTE_ACCESS_DENIED:
            // The server refused to enter the folder.
            return op == Operacao::Upload ? 6 : 5;
        default:
            break;
    }
    switch (op) {
        case Operacao::Download:
            return 9;
        case Operacao::Upload:
            return 10;
        case Operacao::Excluir:
            return 13;
        case Operacao::Listar:
            break;
    }
    return 38;
}

// The failure for CODE, when it is one the catalogue cannot tell apart
// from "no connection"; empty otherwise.
QString falhaPropria(CURLcode code, bool conectou) {
    switch (code) {
        case CURLE_USE_SSL_FAILED:
            return falha::kTlsAusente;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return falha::kTlsRecusada;
        case CURLE_OPERATION_TIMEDOUT:
            // A timeout after the server has answered means data stopped flowing; before any
            // answer it is left to linhaDoErro, which gives 25.
            return conectou ? falha::kTransferenciaParada : QString();
        default:
            return QString();
    }
}

QString servidor(const QString& host, int porta) {
    return host + QLatin1Char(':') + QString::number(porta);
}

// The seen list is stored as one space-separated string; empty pieces from repeated spaces are
// dropped.
QStringList servidoresComTls() {
    return LerConfiguracao(chave::kTlsVisto).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// What the server's replies on the control channel told.
struct Respostas {
    bool alguma = false;     // it answered at least once: connected
    bool tlsAceito = false;  // 234 accepts AUTH: TLS was offered
};

// Reads only the server's replies, never what is sent (which holds the
// password).
int aoDepurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* destino) {
    // For FTP, CURLINFO_HEADER_IN carries the server's reply lines; the callback returns 0 so
    // libcurl carries on.
    if (tipo != CURLINFO_HEADER_IN)
        return 0;
    auto* r = static_cast<Respostas*>(destino);
    r->alguma = true;
    // Only a reply beginning "234 " counts as TLS accepted; any other reply leaves the flag as it
    // was.
    if (tamanho >= 4 && std::memcmp(dados, "234 ", 4) == 0)
        r->tlsAceito = true;
    return 0;
}

void avancar(int vezes) {
    for (int i = 0; i < vezes; ++i)
        ProximoValor();
}

// A name that goes into a URL or an FTP command: no folders, no line breaks.
bool nomeSeguro(const QString& nome) {
    // Rejects names that address the folder itself or its parent, any slash, and any control
    // character, which includes CR and LF, so a name cannot end an FTP command line early.
    if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
        return false;
    for (QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

int aoProgredir(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // The screen stays responsive while a transfer runs.
    thread_local QElapsedTimer ultimo;
    // At most one event pass per 100 ms on each thread; returning 0 lets the transfer continue.
    if (!ultimo.isValid() || ultimo.elapsed() >= 100) {
        ultimo.restart();
        ProcessarEventos();
    }
    return 0;
}

size_t paraBuffer(char* dados, size_t tamanho, size_t n, void* destino) {
    // Appends the whole chunk; returning the full size tells libcurl all of it was taken.
    static_cast<QByteArray*>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

size_t paraArquivo(char* dados, size_t tamanho, size_t n, void* destino) {
    auto* f = static_cast<QSaveFile*>(destino);
    // A short write returns 0, which libcurl treats as a write error and aborts; that code has no
    // mapping, so a download reports row 9.
    return f->write(dados, qint64(tamanho * n)) == qint64(tamanho * n) ? tamanho * n : 0;
}

size_t doArquivo(char* dados, size_t tamanho, size_t n, void* origem) {
    const qint64 lidos = static_cast<QFile*>(origem)->read(dados, qint64(tamanho * n));
    // A read error aborts the upload; a return of 0 at the end of the file marks the data
    // complete.
    return lidos < 0 ? CURL_READFUNC_ABORT : size_t(lidos);
}

// One connection to the transfer server, for one call.
class Conexao {
public:
    explicit Conexao(Operacao op) : m_op(op), m_cfg(LerConfiguracaoFtp()) {
        static std::once_flag iniciado;
        // Global libcurl setup runs once per process, before the first handle is created.
        std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_curl = curl_easy_init();
        // A handle that cannot be created reports catalogue row 25, as for no connection.
        if (!m_curl)
            Falhar(25);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
        // An empty proxy disables any proxy taken from the environment, and the protocol list
        // limits the handle to ftp URLs.
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
        // The account never goes into the URL.
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_cfg.conta.toUtf8().constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_cfg.senha.toUtf8().constData());
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_cfg.segundosConexao));
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_cfg.segundosSemDados));
        // Below one byte per second for segundosSemDados seconds the transfer aborts as a timeout,
        // which falhaPropria reports as a stopped transfer once the server has answered.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_cfg.segundosSemDados));
        // SINGLECWD sends one CWD to the whole folder path before the command.
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        // A server once seen with TLS keeps it: a plain answer later may be
        // a man in the middle. "off" stays the user's own choice.
        if (m_cfg.tls == ModoTls::Tentar && TlsJaOferecido(m_cfg.host, m_cfg.porta))
            m_cfg.tls = ModoTls::Exigir;
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL,
                         m_cfg.tls == ModoTls::Exigir      ? long(CURLUSESSL_ALL)
                         : m_cfg.tls == ModoTls::Desligado ? long(CURLUSESSL_NONE)
                                                           : long(CURLUSESSL_TRY));
        // VERBOSE must be on for libcurl to call the debug function; aoDepurar then looks only at
        // incoming reply lines.
        curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &aoDepurar);
        curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, &m_respostas);
        curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
        // Peer certificate and host name are both verified, with caFile given as the CA bundle
        // when it is set.
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_cfg.caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(m_cfg.caFile).constData());
        // libcurl skips progress callbacks by default; turning NOPROGRESS off is what makes
        // aoProgredir run.
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &aoProgredir);
    }
    ~Conexao() { curl_easy_cleanup(m_curl); }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    CURL* curl() const { return m_curl; }
    // The server answered at least once.
    bool conectou() const { return m_respostas.alguma; }

    // ftp://host:port/PASTA/ARQUIVO with both parts escaped.
    QByteArray url(const QString& pasta, const QString& arquivo = QString()) const {
        QString host = m_cfg.host;
        if (host.contains(QLatin1Char(':')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        QByteArray u = "ftp://" + host.toUtf8() + ':' + QByteArray::number(m_cfg.porta) + '/' +
                       escapar(pasta) + '/';
        if (!arquivo.isEmpty())
            u += escapar(arquivo);
        return u;
    }

    void executar(const QByteArray& endereco) {
        curl_easy_setopt(m_curl, CURLOPT_URL, endereco.constData());
        const CURLcode code = curl_easy_perform(m_curl);
        if (code != CURLE_OK) {
            // A code with its own text is raised as a user error with that text; every other code
            // goes to its catalogue row.
            const QString propria = falhaPropria(code, m_respostas.alguma);
            if (!propria.isEmpty())
                throw quorvel::Error(quorvel::kUserError, QString(), propria);
            Falhar(linhaDoErro(code, m_op));
        }
        // Only a Tentar connection records TLS; an Exigir one, including a server promoted from
        // Tentar because it was already listed, never adds itself again, so an entry is not
        // repeated.
        if (m_respostas.tlsAceito && m_cfg.tls == ModoTls::Tentar)
            lembrarTls();
    }

private:
    QByteArray escapar(const QString& parte) const {
        const QByteArray bytes = parte.toUtf8();
        // Each part is escaped on its own, so characters such as spaces or '#' end up
        // percent-encoded.
        char* e = curl_easy_escape(m_curl, bytes.constData(), int(bytes.size()));
        const QByteArray out(e);
        curl_free(e);
        return out;
    }

    void lembrarTls() const {
        QStringList vistos = servidoresComTls();
        vistos << servidor(m_cfg.host, m_cfg.porta);
        // Goes through GravarConfiguracao, so a failed settings write raises even after a transfer
        // that worked.
        GravarConfiguracao(chave::kTlsVisto, vistos.join(QLatin1Char(' ')));
    }

    Operacao m_op;
    ConfiguracaoFtp m_cfg;
    CURL* m_curl = nullptr;
    Respostas m_respostas;
};

void exigirNome(const QString& nome, int linha) {
    if (!nomeSeguro(nome))
        Falhar(linha);
}

// FTP commands for libcurl's quote lists, freed with the object.
class Comandos {
public:
    explicit Comandos(std::initializer_list<QByteArray> linhas) {
        for (const QByteArray& l : linhas) {
            curl_slist* mais = curl_slist_append(m_lista, l.constData());
            // curl_slist_append returns null without freeing the list on failure, so m_lista still
            // holds what was built and the destructor frees it.
            if (!mais)
                throw std::bad_alloc();
            m_lista = mais;
        }
    }
    ~Comandos() { curl_slist_free_all(m_lista); }
    Comandos(const Comandos&) = delete;
    Comandos& operator=(const Comandos&) = delete;
    curl_slist* lista() const { return m_lista; }

private:
    curl_slist* m_lista = nullptr;
};

// The entries of PASTA as the server names them (NLST).
QStringList nomesNaPasta(Conexao& c, const QString& pasta) {
    QByteArray saida;
    // DIRLISTONLY makes libcurl send NLST, names only, collected into saida.
    curl_easy_setopt(c.curl(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c.curl(), CURLOPT_WRITEFUNCTION, &paraBuffer);
    curl_easy_setopt(c.curl(), CURLOPT_WRITEDATA, &saida);
    c.executar(c.url(pasta));
    QStringList nomes;
    for (QByteArray linha : saida.split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        QString entrada = QString::fromUtf8(linha);
        // Only the part after the last slash is kept, e.g. "REC/M1.zsg" becomes "M1.zsg"; blank
        // lines are dropped.
        entrada = entrada.mid(entrada.lastIndexOf(QLatin1Char('/')) + 1);
        if (!entrada.isEmpty())
            nomes << entrada;
    }
    return nomes;
}

// Enters PASTA and sends nothing but the delete of ARQUIVO.
void excluirNaPasta(Conexao& c, const QString& pasta, const QString& arquivo) {
    const Comandos dele{"DELE " + arquivo.toUtf8()};
    // NOBODY stops any data transfer, so the connection only enters the folder and then runs the
    // DELE.
    curl_easy_setopt(c.curl(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c.curl(), CURLOPT_POSTQUOTE, dele.lista());
    c.executar(c.url(pasta));
}

// After a failed upload: the server may be gone as well, so a failure here
// is left alone; a partial name is never taken for an archive, and the next
// upload of the same name writes over it.
void apagarParcial(const QString& pasta, const QString& parcial) {
    try {
        // A fresh connection is opened, since the failed upload's connection has already been
        // destroyed.
        Conexao c(Operacao::Excluir);
        excluirNaPasta(c, pasta, parcial);
    } catch (const quorvel::Error&) {
        // Reported by the upload's own failure.
    }
}

}  // namespace

QString ArquivoParcial(const QString& arquivo) {
    // E.g. "M1.zsg" is uploaded as "M1.zsg.part".
    return arquivo + QStringLiteral(".part");
}

bool TlsJaOferecido(const QString& host, int porta) {
    // The stored list holds host:port pairs, e.g. a server on port 21 as "host:21"; matching
    // ignores case.
    return servidoresComTls().contains(servidor(host, porta), Qt::CaseInsensitive);
}

QString NomeListado(const QString& entrada, const QString& filtro) {
    // When the entry begins with the 16-character filter, those 16 characters are the name;
    // otherwise the text before the first dot gets the filter appended.
    if (entrada.size() >= 16 && entrada.left(16) == filtro)
        return entrada.left(16);
    const qsizetype ponto = entrada.indexOf(QLatin1Char('.'));
    return (ponto < 0 ? entrada : entrada.left(ponto)) + filtro;
}

bool NomeAceito(const QString& nome) {
    const QString u = nome.toUpper();
    // Accepted when the name starts, ignoring case, with M, C or P, or with QUOR.
    if (u.startsWith(QLatin1Char('M')) || u.startsWith(QLatin1Char('C')) ||
        u.startsWith(QLatin1Char('P')))
        return true;
    return u.left(4) == QStringLiteral("QUOR");
}

QStringList ListarArquivosFTP(const QString& pastaRemota, const QString& filtro) {
    return Rotulado(kModulo + QStringLiteral("Listar Arquivos Trevalinos"), [&] {
        quorvel::BusyScope ocupado(interacao());
        exigirNome(pastaRemota, 5);
        Conexao c(Operacao::Listar);
        avancar(8);
        const QStringList entradas = nomesNaPasta(c, pastaRemota);

        // wildcardToRegularExpression anchors the whole entry, so with "*" in front the entry must
        // end with the filter, ignoring case; wildcard characters in the filter keep their
        // wildcard meaning.
        const QRegularExpression padrao(
            QRegularExpression::wildcardToRegularExpression(QStringLiteral("*") + filtro),
            QRegularExpression::CaseInsensitiveOption);
        QStringList nomes;
        for (const QString& entrada : entradas) {
            if (!padrao.match(entrada).hasMatch())
                continue;
            const QString nome = NomeListado(entrada, filtro);
            if (NomeAceito(nome)) {
                nomes << nome;
                // One progress step per accepted name, plus one at the end, after the eight spent
                // connecting.
                avancar(1);
            }
        }
        avancar(1);
        return nomes;
    });
}

QStringList ArquivosDaPastaFTP(const QString& pastaRemota) {
    return Rotulado(kModulo + QStringLiteral("Listar Arquivos Trevalinos"), [&] {
        quorvel::BusyScope ocupado(interacao());
        exigirNome(pastaRemota, 5);
        Conexao c(Operacao::Listar);
        // Unlike ListarArquivosFTP, every entry is returned unfiltered and no progress is
        // advanced.
        return nomesNaPasta(c, pastaRemota);
    });
}

void DownloadArquivoFTP(const QString& arquivoRemoto, const QString& pastaRemota,
                        const QString& arquivoLocal) {
    Rotulado(kModulo + QStringLiteral("Download Arquivo FTP"), [&] {
        exigirNome(pastaRemota, 5);
        exigirNome(arquivoRemoto, 9);
        Conexao c(Operacao::Download);
        avancar(9);
        QSaveFile destino(arquivoLocal);
        // With direct-write fallback off, the data goes only through a temporary file beside the
        // target; owner-only permissions are set before any data arrives.
        destino.setDirectWriteFallback(false);
        if (!destino.open(QIODevice::WriteOnly) ||
            !destino.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            Falhar(9);
        curl_easy_setopt(c.curl(), CURLOPT_WRITEFUNCTION, &paraArquivo);
        curl_easy_setopt(c.curl(), CURLOPT_WRITEDATA, &destino);
        try {
            c.executar(c.url(pastaRemota, arquivoRemoto));
        } catch (...) {
            // Any failure discards the temporary, so the target file is left as it was.
            destino.cancelWriting();
            throw;
        }
        if (!quorvel::commitDurably(destino))
            Falhar(9);
    });
}

void ExcluirArquivoFTP(const QString& arquivoRemoto, const QString& pastaRemota) {
    Rotulado(kModulo + QStringLiteral("Excluir Arquivo FTP"), [&] {
        exigirNome(pastaRemota, 5);
        exigirNome(arquivoRemoto, 13);
        Conexao c(Operacao::Excluir);
        avancar(10);
        excluirNaPasta(c, pastaRemota, arquivoRemoto);
    });
}

void UploadArquivoFTP(const QString& pastaLocal, const QString& arquivo,
                      const QString& pastaRemota) {
    Rotulado(kModulo + QStringLiteral("Upload Arquivo FTP"), [&] {
        quorvel::BusyScope ocupado(interacao());
        exigirNome(pastaRemota, 6);
        exigirNome(arquivo, 10);
        QFile origem(QDir(pastaLocal).filePath(arquivo));
        if (!origem.open(QIODevice::ReadOnly))
            Falhar(10);
        const QString parcial = ArquivoParcial(arquivo);
        bool conectou = false;
        try {
            Conexao c(Operacao::Upload);
            // libcurl sends the rename only after a transfer that ended well.
            const Comandos renomear{"RNFR " + parcial.toUtf8(), "RNTO " + arquivo.toUtf8()};
            curl_easy_setopt(c.curl(), CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(c.curl(), CURLOPT_READFUNCTION, &doArquivo);
            curl_easy_setopt(c.curl(), CURLOPT_READDATA, &origem);
            // The file size is given in advance so libcurl knows the upload length.
            curl_easy_setopt(c.curl(), CURLOPT_INFILESIZE_LARGE, curl_off_t(origem.size()));
            curl_easy_setopt(c.curl(), CURLOPT_POSTQUOTE, renomear.lista());
            try {
                c.executar(c.url(pastaRemota, parcial));
            } catch (const quorvel::Error&) {
                // Read before the inner scope ends and destroys the connection, since the outer
                // handler needs it after c is gone.
                conectou = c.conectou();
                throw;
            }
        } catch (const quorvel::Error&) {
            // A partial file is deleted only when the server had answered; with no answer the
            // attempt is skipped.
            if (conectou)
                apagarParcial(pastaRemota, parcial);
            throw;
        }
        avancar(10);
    });
}

}  // namespace quorlink
