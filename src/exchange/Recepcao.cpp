/*
 * Turns one received file into database rows inside a single transaction. Recebe resets the
 * object's state, has verificar scan the whole file for order and completeness, and then opens a
 * transaction with a larger SQLite cache. despachar decodes each line, feeds it to the
 * RecordAssembler and, for each record it completes, writes through ATUALIZACAO or the movement
 * writers while filling the transfer fields. After that, a step chosen by mode runs: an initial
 * load logs OK, a transfer moves the movement of the blocked subgroups, and an invoice reconciles
 * and rebuilds the movement. Any Error rolls back, is logged and is raised again under
 * kRecebeSource; separarRecusado can then set the file aside.
 */
#include "exchange/Recepcao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/DurableFile.h"
#include "database/Database.h"
#include "exchange/ATUALIZACAO.h"
#include "exchange/ArquivoTXT.h"
#include "exchange/EnvioPendente.h"
#include "exchange/LifeLineMovement.h"
#include "exchange/ReceivedValues.h"
#include "exchange/ReceptionCheck.h"
#include "exchange/Reconciliation.h"
#include "movement/MovementWriters.h"
#include "session/Sessao.h"

namespace quorvel::exchange {

namespace {

const QString kArquivoAusente = QStringLiteral("Arquivo recebido não encontrado");
const QString kValidando = QStringLiteral("Aguarde. Validando Arquivo Recebido.");
const QString kProcessando = QStringLiteral("Aguarde. Processando Arquivo Recebido.");

// Lines between two chances for the screen to breathe.
constexpr int kPasso = 500;

namespace chave = recebido::chave;
namespace tipo0 = recebido::tipo0;
namespace tipo1 = recebido::tipo1;
namespace tipo2 = recebido::tipo2;

// A field of a received line as it stands, spaces included.
QString colunas(const QString& line, const Campo& c) {
    // Campo columns are 1-based, so a field at column 12 with width 7 is mid(11, 7).
    return line.mid(c.coluna - 1, c.largura);
}

// Clamps the byte count to int for the progress bar, which takes int.
int progresso(qint64 lidos) {
    return int(qMin<qint64>(lidos, std::numeric_limits<int>::max()));
}

// Blank, non-numeric or zero text is false: "0" (the value the unused transfer slots start with)
// is false, "00000012345" is true.
bool numericoNaoZero(const QString& code) {
    bool ok = false;
    const qint64 n = code.trimmed().toLongLong(&ok);
    return ok && n != 0;
}

// A value the file holds that is not one names the line it stands in: that
// of the field's record type (a master record is written at its third line).
Error naLinha(const Error& e, const RecordAssembler& montador) {
    // Only the two value-refusal messages are rewritten; any other error comes back unchanged.
    QString d = e.description();
    for (const QString& inicio : {valores::kValorInvalido, valores::kDataInvalida}) {
        const QString prefixo = inicio + QStringLiteral(": ");
        if (!d.startsWith(prefixo))
            continue;
        // Defaults to the line just fed. When the message names a field ("...: campo X: ..."), it
        // takes the line of that field's record type instead, if the assembler has seen one.
        int linha = montador.linha();
        static const QString kCampo = QStringLiteral("campo ");
        if (d.mid(prefixo.size()).startsWith(kCampo)) {
            const qsizetype de = prefixo.size() + kCampo.size();
            const QString nome = d.mid(de, d.indexOf(QLatin1Char(':'), de) - de);
            if (const int n = montador.linhaDoTipo(tipoDoCampo(nome, montador.variant())))
                linha = n;
        }
        d.insert(prefixo.size(),
                 QStringLiteral("linha ") + QString::number(linha) + QStringLiteral(", "));
        return Error(e.number(), e.source(), d);
    }
    return e;
}

// The record filed under KEY. A file whose lines come out of order can
// leave a key with nothing behind it: the file is refused, never read past.
template <class T>
T registro(const Colecao<T>& colecao, const QString& key) {
    // kIntegridade is one of recusaDefinitiva's prefixes, so this failure makes the file one that
    // separarRecusado sets aside.
    std::optional<T> r = colecao.Item(key);
    if (!r)
        throw Error::user(kRecebeSource, kIntegridade);
    return std::move(*r);
}

}  // namespace

QString recebidoPendente(const Paths& paths, QChar kind, const QString& code) {
    return localizarRecebido(paths, kind, code);
}

QString separarRecusado(Sessao& s, const QString& path, const Error& e, int tipoLog) {
    // Errors that a retry may cure (such as database ones) leave the file in REC/ and return
    // empty.
    if (!recusaDefinitiva(e.description()))
        return {};
    const QString pasta = s.paths.recDir() + QStringLiteral("/recusados");
    if (!Paths::makeOwnerOnlyFolder(pasta))
        return {};
    const QFileInfo info(path);
    // The name becomes "<base>_<yyyyMMddHHmmss>.<suffix>". A clash then tries "_2", "_3" and so on
    // until a free name is found.
    const QString base = info.completeBaseName() + QLatin1Char('_') +
                         s.clock.now().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Two refusals within one second keep both files.
    QString nome = base + QLatin1Char('.') + info.suffix();
    for (int n = 2; QFileInfo::exists(pasta + QLatin1Char('/') + nome); ++n)
        nome = base + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + info.suffix();
    const QString destino = pasta + QLatin1Char('/') + nome;
    // Any failure to create the folder or to rename leaves the file where it is and returns empty,
    // so the caller sees it as not moved.
    if (!renameDurably(path, destino))
        return {};
    Paths::ownerOnlyFile(destino);
    s.Sequencia.reset();
    Grava_Controle(s, tipoLog, kLogNaoOk,
                   QStringLiteral("Arquivo recusado (") + e.description() +
                       QStringLiteral(") separado em REC/recusados/") + nome);
    return destino;
}

void removerOutrasGrafias(const QString& path) {
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    // Hidden and system entries are listed too. Only names that differ from PATH's in letter case
    // alone are removed; the exact name stays.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry != info.fileName() && entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(entry));
    }
}

RECEPCAO::RECEPCAO(Sessao& sessao) : m_s(sessao), m_liberacao([this] { Libera(); }) {
    // Starts from the same clean state that every Recebe call sets up again.
    reiniciar();
}

RECEPCAO::~RECEPCAO() = default;

void RECEPCAO::Libera() {
    m_col.Clear();
    m_chaveBoleto.clear();
}

// Nothing of an earlier reception may leak into this one.
void RECEPCAO::reiniciar() {
    // Clears the filed records before anything else, so no key from an earlier file can be found
    // by registro.
    Libera();
    m_estado = EstadoRecepcao{};
    // Copies the public modo into the state. Because Recebe calls reiniciar first, modo must be
    // set before Recebe and not during it.
    m_estado.modo = modo;
    novoCodigo = QStringLiteral("0");
    // "0" marks an unused transfer slot; numericoNaoZero skips such slots in
    // BLOQUEIA_DEMAIS_GRUPOS.
    codigosTransferencia.fill(QStringLiteral("0"));
    grupoPrincipal.clear();
    novoEstipulante.clear();
    m_vidasRecebidas = 0;
    m_diferencas = 0;
    m_jaRecebido = false;
}

QString RECEPCAO::resumo(bool cargaInicial) const {
    const QString vidas = m_vidasRecebidas == 1
                              ? QStringLiteral("1 vida")
                              : QString::number(m_vidasRecebidas) + QStringLiteral(" vidas");
    if (cargaInicial)
        return QStringLiteral("Carga inicial do subgrupo %1 recebida: %2.")
            .arg(m_s.CodSubgrupo, vidas);
    if (modo == ModoRecepcao::Transferencia)
        return QStringLiteral("Transferência do subgrupo %1 recebida.").arg(m_s.CodSubgrupo);
    // Invoice 1234 with rebilling 2 reads "1234/2"; a rebilling of 0 shows only "1234".
    QString fatura = QString::number(m_estado.numeroFatura);
    if (m_estado.numeroRefatura != 0)
        fatura += QLatin1Char('/') + QString::number(m_estado.numeroRefatura);
    const QString diferencas =
        m_diferencas == 0 ? QStringLiteral("nenhuma diferença com a movimentação enviada")
        : m_diferencas == 1
            ? QStringLiteral("1 diferença registrada no controle")
            : QString::number(m_diferencas) + QStringLiteral(" diferenças registradas no controle");
    return QStringLiteral("Fatura %1 do subgrupo %2 recebida: %3, %4.")
        .arg(fatura, m_s.CodSubgrupo, vidas, diferencas);
}

int RECEPCAO::tipoLog() const {
    // The send option files the control-log entries under the send log type and not the reception
    // one.
    return enviar ? kLogEnvio : kLogRecepcao;
}

void RECEPCAO::gravaControle(int status, const QString& texto) {
    Grava_Controle(m_s, tipoLog(), status, texto);
}

ConteudoRecebido RECEPCAO::verificar(const QString& path, bool cargaInicial) {
    if (!QFileInfo(path).isFile())
        throw Error::user(kRecebeSource, kArquivoAusente);
    const qint64 size = QFileInfo(path).size();
    m_s.ui.progressStart(QString(), kValidando, progresso(size));
    qint64 ultimo = 0;
    const ConteudoRecebido c = examinarRecebido(path, [&](qint64 lidos) {
        // Updates the screen at most once per 256 KiB read, so a large file does not flood the UI.
        if (lidos - ultimo >= 256 * 1024) {
            ultimo = lidos;
            m_s.ui.progressSet(progresso(lidos));
            m_s.ui.keepAlive();
        }
    });
    m_s.ui.progressEnd();
    // Only an invoice reception (not an initial load, not a transfer) asks for the totals line and
    // the life-count check in arquivoCompleto.
    if (!arquivoCompleto(c, modo, !cargaInicial && modo != ModoRecepcao::Transferencia))
        throw Error::user(kRecebeSource, kIntegridade);
    // A transfer file acts on the subgroup it names: only the selected one.
    if (modo == ModoRecepcao::Transferencia && c.codigo != m_s.CodSubgrupo)
        throw Error::user(kRecebeSource, kOutroSubgrupo);
    return c;
}

// The invoice of C is in the database as a reception leaves it: its FATURA
// row and as many VIDAS rows as the file has life lines (both are written in
// one transaction).
bool RECEPCAO::faturaInteira(const ConteudoRecebido& c) const {
    namespace k = recebido::chave;
    // A file for another subgroup, or one with no life lines, never counts as already received.
    if (c.codigo != m_s.CodSubgrupo || c.vidas == 0)
        return false;
    // c.fatura holds the invoice number followed by the rebilling number as text; digitos rejects
    // a blank or signed part, and the check then answers false.
    const std::optional<qint64> fatura = valores::digitos(c.fatura.left(k::NUMFAT.largura));
    const std::optional<qint64> refatura = valores::digitos(c.fatura.mid(k::NUMFAT.largura));
    if (!fatura || !refatura)
        return false;
    Database& db = m_s.Conexao;
    return db.exists(QStringLiteral("SELECT 1 FROM FATURA WHERE FAT_CODSBG = ? AND FAT_FATURA = ? "
                                    "AND FAT_REFATURA = ?"),
                     {c.codigo, *fatura, *refatura}) &&
           db.count(QStringLiteral("SELECT count(*) FROM VIDAS WHERE VIDA_CODSBG = ? AND "
                                   "VIDA_FATURA = ? AND VIDA_REFAT = ?"),
                    {c.codigo, *fatura, *refatura}) == c.vidas;
}

namespace {

// A reception of tens of thousands of lives touches more pages than SQLite's
// default cache holds; a larger cache for its length keeps them in memory.
class CacheGrande {
public:
    explicit CacheGrande(Database& db) : m_db(db) {
        try {
            // SQLite reads a negative cache_size as KiB: -2000 is its default, and -32768 asks for
            // 32 MiB. A size set by someone else is left alone.
            m_padrao = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong() == -2000;
            if (m_padrao)
                db.exec(QStringLiteral("PRAGMA cache_size = -32768"));
        } catch (const Error&) {
            m_padrao = false;
        }
    }
    // Restores the default only when the constructor changed it. In Recebe it is declared before
    // the Transaction, so it is destroyed after the commit or rollback.
    ~CacheGrande() {
        if (!m_padrao)
            return;
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size = -2000"));
        } catch (const Error&) {
            // Only a cache size.
        }
    }
    CacheGrande(const CacheGrande&) = delete;
    CacheGrande& operator=(const CacheGrande&) = delete;

private:
    Database& m_db;
    bool m_padrao = false;  // SQLite's default size was in force, and is put back
};

}  // namespace

bool RECEPCAO::Recebe(const QString& path, bool cargaInicial) {
    reiniciar();
    Database& db = m_s.Conexao;
    try {
        const ConteudoRecebido c = verificar(path, cargaInicial);
        // Only a leftover file of an invoice reception may be recognised as done. In that case
        // nothing is written and the caller deletes the file, as it would after success.
        if (pendente && !cargaInicial && modo != ModoRecepcao::Transferencia && faturaInteira(c)) {
            m_jaRecebido = true;
            m_s.ui.status(kJaRecebido);
            return true;
        }
        const CacheGrande cache(db);
        Transaction tx(db);
        ATUALIZACAO at(m_s, m_estado, variantForMode(modo));
        despachar(path, cargaInicial, at);
        if (cargaInicial) {
            m_s.Sequencia.reset();
            gravaControle(kLogOk, QStringLiteral("OK"));
        } else if (modo == ModoRecepcao::Transferencia) {
            // Blocks the other subgroups and moves the movement only when the file does not say
            // "N" (a non-main subgroup).
            if (grupoPrincipal != QLatin1String("N")) {
                BLOQUEIA_DEMAIS_GRUPOS();
                transferirMovimento(m_s.CodSubgrupo);
            }
        } else {
            concluirFatura();
        }
        // Releasing the subgroup is part of the same transaction, so a rollback leaves it blocked
        // as before.
        db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_BLOQ = 0 WHERE SBG_CODSBG = ?"),
                {m_s.CodSubgrupo});
        // An invoice settles a send that was cut short: it is not retaken.
        esquecerEnvioPendente(db, m_s.CodSubgrupo);
        tx.commit();
        m_s.ui.status(resumo(cargaInicial));
    } catch (const Error& e) {
        // The transaction is gone by now: the database is as it was before.
        m_s.ui.progressEnd();
        // Drops the records filed so far; on this path their rows were rolled back.
        Libera();
        try {
            m_s.Sequencia.reset();
            gravaControle(kLogNaoOk, e.description());
        } catch (const Error&) {
            // The reason is raised below either way.
        }
        // Keeps the number and text of the error but puts this class's source on it.
        throw Error(e.number(), kRecebeSource, e.description());
    }

    // Shown only after a successful commit: the notice for a subgroup that is not the main one,
    // telling the user where its data now lives.
    if (modo == ModoRecepcao::Transferencia && grupoPrincipal == QLatin1String("N")) {
        QString texto = QStringLiteral("Conforme acordado, o subgrupo ") + m_s.CodSubgrupo +
                        QStringLiteral(
                            ", estipulado pelo Trevalinos S/A  \r\n"
                            "foi transferido para uma nova apólice e estará disponível apenas "
                            "para consulta. \r\n"
                            "Receber parametros da nova apólice através do subgrupo ") +
                        novoCodigo + QStringLiteral("\r\n");
        texto +=
            enviar
                ? QStringLiteral(
                      "clicando no botão Conexão e utilizando a opção Enviar "
                      "Movimentação!\r\n"
                      "As movimentações deste subgrupo serão transferidas para envio na "
                      "nova \r\napólice.")
                : QStringLiteral("clicando no botão Conexão e utilizando a opção Receber Fatura !");
        m_s.ui.message(texto, Icon::Warning, kTitle);
    }
    return true;
}

void RECEPCAO::despachar(const QString& path, bool cargaInicial, ATUALIZACAO& at) {
    // The assembler files every completed record into m_col; registro later reads them back by
    // key.
    const Variant variant = variantForMode(modo);
    const bool transferencia = modo == ModoRecepcao::Transferencia;
    const QDate today = m_s.clock.today();
    RecordAssembler montador(m_col, variant, today);

    ArquivoTXT arquivo;
    arquivo.AbrirArquivo(path, ArquivoTXT::Leitura, false);
    m_s.ui.progressStart(QString(), kProcessando, progresso(arquivo.Tamanho()));
    // Every line is filed by its key; nearly all lines are lives.
    if (const RecordLayout* vida = receivedLayout(QLatin1Char('5'), variant))
        montador.reserve(arquivo.Tamanho() / (vida->length() + 2) + 1);
    // The codes of the other subgroups of a transfer, 1 to 15, as the three
    // lines of the master record bring them.
    static_assert(tipo0::longo::COD_TREV.size() + tipo1::longo::COD_TREV.size() +
                      tipo2::longo::COD_TREV.size() ==
                  std::tuple_size_v<decltype(codigosTransferencia)>);
    // Writes one master line's COD_TREV fields into the 15 slots, starting at PRIMEIRO. The
    // static_assert above makes the three groups fill them exactly, so at() stays in range.
    const auto guardarCodigos = [this](const CPY_Mestre& m, const auto& campos, size_t primeiro) {
        for (size_t i = 0; i < campos.size(); ++i)
            codigosTransferencia.at(primeiro + i) = m.value(campos[i]);
    };
    qint64 lidos = 0;
    int linhas = 0;
    try {
        while (!arquivo.FimDoArquivo()) {
            const QByteArray raw = arquivo.LerLinha();
            // The 2 counts the line's CR LF, so the progress matches the file size.
            lidos += raw.size() + 2;
            if (++linhas % kPasso == 0) {
                m_s.ui.progressSet(progresso(lidos));
                m_s.ui.keepAlive();
            }
            const QString line = decodeReceivedLine(raw, unscramble);
            KeyPrefix prefix = cutKeyPrefix(line);

            if (transferencia) {
                // Outside the master, every line of a transfer is keyed under the new subgroup
                // code, split as the key prefix holds it.
                if (prefix.TIPO_REGISTRO != QLatin1String("0")) {
                    prefix.CODSBG = novoCodigo.left(chave::CODSBG.largura);
                    prefix.DIGSBG = novoCodigo.mid(chave::CODSBG.largura, chave::DIGSBG.largura);
                } else if (colunas(line, tipo0::longo::FLG_GRUPO_PRINC) == QLatin1String("S")) {
                    grupoPrincipal = QStringLiteral("S");
                    novoEstipulante = cutField(line, tipo0::SBG_NOME);
                    novoCodigo = cutField(line, tipo0::longo::CODSBG_TREV);
                    // BLOQUEAR_SUBGRUPO stores the current novoCodigo, so the assignment just
                    // above decides what the old subgroup points to.
                    BLOQUEAR_SUBGRUPO(prefix.CODSBG + prefix.DIGSBG);
                    // The new code split as the key prefix holds it.
                    prefix.CODSBG =
                        cutField(line, tipo0::longo::CODSBG_TREV.coluna, chave::CODSBG.largura);
                    prefix.DIGSBG =
                        cutField(line, tipo0::longo::CODSBG_TREV.coluna + chave::CODSBG.largura,
                                 chave::DIGSBG.largura);
                } else {
                    grupoPrincipal = QStringLiteral("N");
                    novoCodigo = cutField(line, tipo0::longo::CODSBG_TREV);
                    // A non-main subgroup is marked with its CODSBG_TREV. novoCodigo is then
                    // replaced by the first COD_TREV, which the closing message names, and type
                    // "99" makes the assembler complete nothing for the line.
                    BLOQUEAR_SUBGRUPO(prefix.CODSBG + prefix.DIGSBG);
                    novoCodigo = cutField(line, tipo0::longo::COD_TREV[0]);
                    prefix.TIPO_REGISTRO = QStringLiteral("99");  // nothing more to do with it
                }
            }

            const RecordAssembler::Result r = montador.feed(line, prefix);
            switch (r.what) {
                case RecordAssembler::Completed::Master0: {
                    at.MESTRE_0(registro(m_col.chaves, r.key));
                    const CPY_Mestre& m = montador.mestreAtual();
                    // Also runs outside transfers, so novoCodigo follows the master for the
                    // DestinoMovimento used later.
                    novoCodigo = m.value(tipo0::longo::CODSBG_TREV);
                    guardarCodigos(m, tipo0::longo::COD_TREV, 0);
                    break;
                }
                case RecordAssembler::Completed::Master1: {
                    const CPY_Mestre& m = montador.mestreAtual();
                    guardarCodigos(m, tipo1::longo::COD_TREV, tipo0::longo::COD_TREV.size());
                    break;
                }
                case RecordAssembler::Completed::Master: {
                    const CPY_Mestre m = registro(m_col.mestres, r.key);
                    at.ATUALIZA_PARAMETRO(m);
                    guardarCodigos(m, tipo2::longo::COD_TREV,
                                   tipo0::longo::COD_TREV.size() + tipo1::longo::COD_TREV.size());
                    break;
                }
                case RecordAssembler::Completed::Layout:
                    GRAVA_COL_LAYOUT(at, r.key);
                    break;
                case RecordAssembler::Completed::Life: {
                    const CPY_Vida vida = registro(m_col.vidas, r.key);
                    // An initial load or a transfer turns each life into movement rows; an invoice
                    // writes it to VIDAS for concluirFatura to reconcile.
                    if (transferencia || cargaInicial) {
                        const DestinoMovimento destino{m_s.CodSubgrupo, modo, novoCodigo};
                        TABELA_MOVIM_INCL(m_s.Conexao, m_s.ui, destino,
                                          movimentoDaLinha(vida, variant, m_s.parametros, today));
                    } else {
                        at.ATUALIZA_VIDAS(vida);
                    }
                    ++m_vidasRecebidas;
                    // Written: no need to hold tens of thousands of lives in
                    // memory.
                    m_col.vidas.Remove(r.key);
                    break;
                }
                case RecordAssembler::Completed::Slip:
                    // Only remembers the slip's key; the Totals record reads it.
                    m_chaveBoleto = montador.chaveBoleto();
                    break;
                case RecordAssembler::Completed::SlipNtv:
                    m_chaveBoleto = r.key;
                    at.ATUALIZA_BOLETO_NTV(registro(m_col.boletosNtv, r.key));
                    break;
                case RecordAssembler::Completed::Totals: {
                    std::optional<CPY_Boleto> boleto;
                    // Only the short layout's slip goes into FATURA.
                    if (!m_chaveBoleto.isEmpty() && variant == Variant::Short)
                        boleto = registro(m_col.boletos, m_chaveBoleto);
                    at.ATUALIZA_FATURA(registro(m_col.totais, r.key), boleto);
                    break;
                }
                case RecordAssembler::Completed::Nothing:
                    break;
            }
        }
    } catch (const Error& e) {
        // A value error is raised with the line it came from (see naLinha).
        throw naLinha(e, montador);
    }
    arquivo.FecharArquivo();
    m_s.ui.progressEnd();
}

void RECEPCAO::GRAVA_COL_LAYOUT(ATUALIZACAO& at, const QString& key) {
    // The assembler has completed the record (empty literals become a
    // space) and filed it under the line key.
    at.ATUALIZA_LAYOUT(registro(m_col.layouts, key));
}

void RECEPCAO::concluirFatura() {
    const QString code = m_s.CodSubgrupo;
    // Both outcomes below log through gravaControle after this reset.
    m_s.Sequencia.reset();
    // A file without lives bills nobody: the movement stays as it is.
    if (m_vidasRecebidas == 0) {
        gravaControle(kLogOk, QStringLiteral("OK"));
        return;
    }
    // Walked from VIDAS twice rather than held: the movement goes between
    // the two walks, so the spouses are linked before.
    VidasDaFatura vidas(m_s.Conexao, code, m_estado.numeroFatura, m_estado.numeroRefatura);
    vidas.ligarConjuges();
    // Returns the number of control-log entries written for differences; OK is logged only when
    // there are none.
    const int entradas = conciliarMovimento(m_s, code, vidas, tipoLog());
    m_diferencas = entradas;
    if (entradas == 0)
        gravaControle(kLogOk, QStringLiteral("OK"));
    const DestinoMovimento destino{code, modo, novoCodigo};
    reconstruirMovimento(m_s, destino, m_s.parametros, vidas);
}

void RECEPCAO::BLOQUEAR_SUBGRUPO(const QString& code) {
    // Writes the member novoCodigo, so callers set it before calling.
    m_s.Conexao.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_MIGR_NTV = 'X', "
                                    "SBG_COD_NTV_TREV = ? WHERE SBG_CODSBG = ?"),
                     {novoCodigo, code});
}

void RECEPCAO::BLOQUEIA_DEMAIS_GRUPOS() {
    for (const QString& code : codigosTransferencia) {
        // Skips the slots left at "0" or blank, which belong to no subgroup.
        if (!numericoNaoZero(code))
            continue;
        BLOQUEAR_SUBGRUPO(code);
        transferirMovimento(code);
    }
}

void RECEPCAO::transferirMovimento(const QString& code) {
    // Bundles the new code, the parameters in force, the send choice and the log type that
    // OBTEM_MOVIMENTACAO works with.
    ContextoTransferencia ctx;
    ctx.novoCodigo = novoCodigo;
    ctx.emVigor = m_s.parametros;
    ctx.enviar = enviar;
    ctx.tipoLog = tipoLog();
    OBTEM_MOVIMENTACAO(m_s, code, ctx);
}

}  // namespace quorvel::exchange
