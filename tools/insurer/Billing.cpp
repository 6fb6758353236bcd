/*
 * Simulates the insurer's side of the exchange: uploaded send files are parsed into SentLine
 * records, applied to a subgroup's stored lives and answered with an invoice. Books keeps each
 * subgroup's state under ROOT/SIM as a tab-separated ".lives" file and an ".invoice" counter.
 * publishInitialLoad seeds that state. billUploads moves each finished upload from ENV to SIM/done
 * before bill unpacks it, applies the movement, publishes an "M" archive and saves the lives
 * without the exclusions. A failed write or move throws Error::user under kSource.
 */
#include "insurer/Billing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>

#include "common/Cp1252.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "connlib/Compactacao.h"
#include "exchange/SendLayout.h"
#include "insurer/Publish.h"

namespace quorvel::insurer {

namespace {

const QString kSource = QStringLiteral("Simulador da seguradora");

// Campo columns are 1-based, hence the coluna - 1; the slice is decoded from Windows-1252.
QString field(const QByteArray& line, const exchange::Campo& c) {
    return cp1252::decode(line.mid(c.coluna - 1, c.largura));
}

// A blank or non-numeric field reads as 0, because toLongLong returns 0 when it fails.
qint64 number(const QByteArray& line, const exchange::Campo& c) {
    return field(line, c).trimmed().toLongLong();
}

// Left-pads with zeros, e.g. digitsOf(1234, 11) gives "00000001234"; a wider number is not cut.
QString digitsOf(qint64 n, int width) {
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// QSaveFile only replaces PATH on commit, so a failed or short write leaves any earlier file as it
// was and throws.
void writeAll(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error::user(kSource, QStringLiteral("Não foi possível gravar ") + path);
}

// QFile::rename does not overwrite an existing target, so callers pick a free destination first;
// any failure throws instead of returning.
void moveFile(const QString& from, const QString& to) {
    if (!QFile::rename(from, to))
        throw Error::user(kSource,
                          QStringLiteral("Não foi possível mover %1 para %2").arg(from, to));
}

}  // namespace

// Splits on LF and drops a trailing CR, so both CR LF and bare LF work. Each non-empty line is
// descrambled before its first character picks the kind.
std::vector<SentLine> readSendFile(const QByteArray& bytes) {
    namespace d = exchange::envio::detalhe;
    std::vector<SentLine> out;
    for (QByteArray raw : bytes.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.isEmpty())
            continue;
        const QByteArray line = Desembaralha_Linha(raw);
        const char kind = line.at(0);
        if (kind != '1' && kind != '2' && kind != '7')
            continue;  // header "0" and trailer "9"
        SentLine s;
        // Turns the digit character into its movement code, e.g. '7' becomes 7.
        s.tipmov = kind - '0';
        s.ident = number(line, d::IDENT_TXT);
        // Only "2" in the titular/spouse column marks a spouse; anything else reads as a titular.
        s.spouse = field(line, d::TITCONJ_TXT) == QStringLiteral("2");
        s.name = field(line, d::NOME_TXT).trimmed();
        s.birth = dates::fromFile(field(line, d::DTNASC_TXT));
        s.sex = int(number(line, d::SEXO_TXT));
        s.maritalStatus = int(number(line, d::ESTCIVIL_TXT));
        // Re-padding to 11 digits restores the leading zeros that number() dropped, e.g. 1234
        // becomes "00000001234".
        s.cpf = digitsOf(number(line, d::CPF_TXT), 11);
        // Matricula and PIS go through number() and back, so leading zeros and padding are lost.
        s.matricula = QString::number(number(line, d::MATRICULA_TXT));
        s.pis = QString::number(number(line, d::PIS_TXT));
        // Kept in cents here; applyMovement turns it into whole units.
        s.valueCents = number(line, d::VALOR_TXT);
        s.titularIdent = number(line, d::ID_TIT_CONJ_TXT);
        // Sent as characters 1-12, a space, the check character.
        const QString doc = field(line, d::NUMDOC_TXT);
        // Drops the separator at position 13, e.g. "123456789012 3" becomes "1234567890123".
        // trimmed only strips the ends, so padding between a short number and its check character
        // stays.
        s.docNumber = (doc.left(12) + doc.mid(13, 1)).trimmed();
        s.docIssuer = field(line, d::ORGAO_TXT).trimmed();
        s.docState = field(line, d::UF_TXT).trimmed();
        s.docIssued = dates::fromFile(field(line, d::EMISS_TXT));
        out.push_back(s);
    }
    return out;
}

void applyMovement(std::vector<SimLife>& lives, const std::vector<SentLine>& sent) {
    // New certificates always land above 100000, and above every certificate already in the books.
    qint64 highest = 100000;
    for (const SimLife& l : lives)
        highest = std::max(highest, l.certificate);
    const auto find = [&lives](qint64 ident, bool spouse) {
        return std::find_if(lives.begin(), lives.end(), [&](const SimLife& l) {
            // The stored CPF is compared as a number, so leading zeros on either side do not
            // matter.
            return l.cpf.toLongLong() == ident && l.spouse == spouse;
        });
    };
    // Resets every mark, so after the call a life with tpmov 0 had no line in this movement.
    for (SimLife& l : lives)
        l.tpmov = 0;
    for (const SentLine& s : sent) {
        // A spouse line carries its titular's identification; the spouse's
        // own CPF tells it apart.
        const qint64 ident = s.spouse ? s.cpf.toLongLong() : s.ident;
        auto it = find(ident, s.spouse);
        // An exclusion only marks a life already in the books; one for an unknown life is ignored.
        if (s.tipmov == 7) {
            if (it != lives.end())
                it->tpmov = 7;
            continue;
        }
        // Copies the existing life, so its certificate and titularCpf survive the overwrite below.
        SimLife l = it != lives.end() ? *it : SimLife{};
        // A new life is 1. An existing one becomes 2, unless an earlier line of this same file
        // included it; then it stays 1.
        l.tpmov = it == lives.end() ? 1 : (it->tpmov == 1 ? 1 : 2);
        l.docNumber = s.docNumber;
        l.docIssuer = s.docIssuer;
        l.docState = s.docState;
        l.docIssued = s.docIssued;
        l.spouse = s.spouse;
        l.name = s.name;
        l.birth = s.birth;
        l.sex = s.sex;
        l.maritalStatus = s.maritalStatus;
        l.cpf = s.cpf;
        l.pis = s.pis;
        l.matricula = s.matricula;
        // Capital is in whole units, e.g. 150050 cents gives 1500.
        l.capital = s.valueCents / 100;
        if (s.spouse)
            l.titularCpf = digitsOf(s.titularIdent ? s.titularIdent : s.ident, 11);
        if (it != lives.end()) {
            *it = l;
            continue;
        }
        if (s.spouse) {
            const auto titular = find(s.ident, false);
            // Without the titular in the books, a fresh pair is reserved, e.g. highest 100010
            // becomes 100012 and the spouse gets 100013.
            l.certificate = titular != lives.end() ? titular->certificate + 1 : (highest += 2) + 1;
        } else {
            // Moves to the next even number strictly above, e.g. 100000 gives 100002 and 100013
            // gives 100014. Titulars are even and their spouses the odd number after.
            highest = (highest / 2 + 1) * 2;
            l.certificate = highest;
        }
        lives.push_back(l);
    }
    // A spouse is billed right after its titular.
    std::stable_sort(lives.begin(), lives.end(), [](const SimLife& a, const SimLife& b) {
        // Titular 100002 and spouse 100003 share the key 50001. The sort is stable, so lives with
        // the same key keep their previous order.
        return a.certificate / 2 < b.certificate / 2;
    });
}

// mkpath succeeds on folders that already exist; its results are not checked.
Books::Books(QString root) : m_root(std::move(root)) {
    QDir().mkpath(m_root + QStringLiteral("/SIM/done"));
    QDir().mkpath(m_root + QStringLiteral("/REC"));
    QDir().mkpath(m_root + QStringLiteral("/ENV"));
    QDir().mkpath(m_root + QStringLiteral("/ATIVA"));  // where updates would be published
}

// A subgroup counts as known once its .lives file exists, even if it is empty.
bool Books::knows(const QString& code) const {
    return QFile::exists(m_root + QStringLiteral("/SIM/") + code + QStringLiteral(".lives"));
}

std::vector<SimLife> Books::lives(const QString& code) const {
    std::vector<SimLife> out;
    QFile f(m_root + QStringLiteral("/SIM/") + code + QStringLiteral(".lives"));
    // Missing books read as an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList v = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        // Skips short lines, including the empty piece after the final newline. Eleven-column
        // lines still load, with empty document fields.
        if (v.size() < 11)
            continue;
        SimLife l;
        l.certificate = v[0].toLongLong();
        l.spouse = v[1] == QStringLiteral("2");
        l.name = v[2];
        l.birth = dates::fromIso(v[3]);
        l.sex = v[4].toInt();
        l.maritalStatus = v[5].toInt();
        l.cpf = v[6];
        l.pis = v[7];
        l.matricula = v[8];
        l.titularCpf = v[9];
        l.capital = v[10].toLongLong();
        if (v.size() >= 15) {
            l.docNumber = v[11];
            l.docIssuer = v[12];
            l.docState = v[13];
            l.docIssued = dates::fromIso(v[14]);
        }
        out.push_back(l);
    }
    return out;
}

void Books::save(const QString& code, const std::vector<SimLife>& lives) const {
    QByteArray text;
    // Writes the same fifteen columns that lives() reads, one life per line. An invalid issue date
    // becomes an empty column.
    for (const SimLife& l : lives) {
        text += QStringList{QString::number(l.certificate),
                            l.spouse ? QStringLiteral("2") : QStringLiteral("1"),
                            l.name,
                            dates::toIso(l.birth),
                            QString::number(l.sex),
                            QString::number(l.maritalStatus),
                            l.cpf,
                            l.pis,
                            l.matricula,
                            l.titularCpf,
                            QString::number(l.capital),
                            l.docNumber,
                            l.docIssuer,
                            l.docState,
                            l.docIssued.isValid() ? dates::toIso(l.docIssued) : QString()}
                    .join(QLatin1Char('\t'))
                    .toUtf8() +
                '\n';
    }
    writeAll(m_root + QStringLiteral("/SIM/") + code + QStringLiteral(".lives"), text);
}

int Books::nextInvoice(const QString& code) const {
    const QString path = m_root + QStringLiteral("/SIM/") + code + QStringLiteral(".invoice");
    QFile f(path);
    // With no counter file the first invoice is 5001. Unreadable content reads as 0 and gives 1.
    // Each call stores its number, so calling it uses a number up.
    int last = 5000;
    if (f.open(QIODevice::ReadOnly))
        last = f.readAll().trimmed().toInt();
    writeAll(path, QByteArray::number(last + 1));
    return last + 1;
}

QString Books::publishInitialLoad(const QString& code, int lives, quint32 seed,
                                  const QDate& today) {
    FileRequest req;
    req.kind = QLatin1Char('C');
    req.code = code;
    req.seed = seed;
    req.lives = lives;
    req.today = today;
    const std::vector<SimRecord> records = buildRecords(req);
    // The books are written before the archive is published.
    save(code, livesOf(records));
    QTemporaryDir tmp;
    const QString text = tmp.filePath(QStringLiteral("C") + code + QStringLiteral(".txt"));
    writeAll(text, encodeFile(layOut(records, req.variant)));
    // The text file's temporary folder is removed when this returns, after publishArchive has used
    // the path.
    return publish::publishArchive(m_root, text);
}

int Books::billUploads(const QString& code, const QDate& today) {
    const QDir env(m_root + QStringLiteral("/ENV"));
    // Only whole archives under a send's name: an upload still under its
    // partial name is not the insurer's yet.
    const QRegularExpression sent(
        QStringLiteral("^%1_\\d{14}\\.zsg$").arg(QRegularExpression::escape(code)));
    int billed = 0;
    // Sorted by name, so the fourteen-digit stamps bill uploads in ascending order.
    for (const QString& archive : env.entryList(QDir::Files, QDir::Name)) {
        if (!sent.match(archive).hasMatch())
            continue;
        // Taken out of ENV before it is billed, and never billed when an
        // archive of that name already was.
        const QString done = m_root + QStringLiteral("/SIM/done/") + archive;
        if (QFileInfo::exists(done)) {
            setAside(env.filePath(archive));
            continue;
        }
        // Moving before billing means that if bill throws, the archive is already in SIM/done and
        // out of ENV.
        moveFile(env.filePath(archive), done);
        bill(code, done, today);
        ++billed;
    }
    return billed;
}

void Books::setAside(const QString& archive) const {
    const QString folder = m_root + QStringLiteral("/SIM/repetidos/");
    QDir().mkpath(folder);
    const QString name = QFileInfo(archive).fileName();
    QString target = folder + name;
    // Tries the plain name, then NAME.2, NAME.3 and so on, because rename will not overwrite.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder + name + QLatin1Char('.') + QString::number(n);
    moveFile(archive, target);
    qWarning("simulator: %s was billed before; set aside, not billed again", qPrintable(name));
}

void Books::bill(const QString& code, const QString& archive, const QDate& today) {
    QTemporaryDir tmp;
    // completeBaseName strips only the last suffix, so "X.zsg" expects an entry "X.txt".
    const QString sendName = QFileInfo(archive).completeBaseName() + QStringLiteral(".txt");
    quorlink::DescompactarArquivo(archive, tmp.path(), sendName);
    QFile sent(tmp.filePath(sendName));
    if (!sent.open(QIODevice::ReadOnly))
        throw Error::user(kSource, QStringLiteral("Movimento ilegível: ") + archive);
    // Missing books start empty, so every non-exclusion line then becomes an inclusion.
    std::vector<SimLife> current = lives(code);
    applyMovement(current, readSendFile(sent.readAll()));
    // The excluded lives are billed this once, then leave the books.
    std::vector<SimLife> kept;
    for (const SimLife& l : current) {
        if (l.tpmov != 7)
            kept.push_back(l);
    }

    FileRequest req;
    req.kind = QLatin1Char('M');
    req.code = code;
    // The invoice number doubles as the random seed, so each invoice's records follow from its
    // number.
    req.seed = quint32(nextInvoice(code));
    req.invoice = int(req.seed);
    req.today = today;
    // All lives go on the invoice, including those marked 7, which are not kept below.
    req.billed = current;
    req.lives = int(current.size());
    const QString text = tmp.filePath(QStringLiteral("M") + code + QStringLiteral(".txt"));
    writeAll(text, encodeFile(layOut(buildRecords(req), req.variant)));
    publish::publishArchive(m_root, text);
    // Saved last: if building or publishing throws, the books stay as they were but the invoice
    // counter has already advanced.
    save(code, kept);
}

}  // namespace quorvel::insurer
