/*
 * Builds simulated received files as the insurer sends them. A Builder turns a FileRequest and a
 * Faults set into records of types 0 to 9. layOut fits each record into its fixed-width line
 * layout, and encodeFile turns the lines into scrambled Windows-1252 bytes ending in CR LF. Every
 * random value comes from one QRandomGenerator seeded from the request, so the same request and
 * faults give the same records. Faults bend an otherwise valid file: a repeated invoice, another
 * subgroup, blank numerics, apostrophes, dropped record types or a truncated last line. livesOf
 * reads life records back as SimLife values, and invoiceOf reads the invoice pair of a file on
 * disk.
 */
#include "insurer/ReceivedFileWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>

#include "common/Cp1252.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "exchange/ReceivedFile.h"
#include "exchange/Records.h"

namespace quorvel::insurer {

using exchange::FieldValues;
using exchange::Variant;

namespace {

const QStringList kFirstNames = {
    QStringLiteral("ANA"),      QStringLiteral("BRUNO"), QStringLiteral("CARLA"),
    QStringLiteral("DANIEL"),   QStringLiteral("ELISA"), QStringLiteral("FÁBIO"),
    QStringLiteral("GABRIELA"), QStringLiteral("HUGO"),  QStringLiteral("IRENE"),
    QStringLiteral("JOÃO"),     QStringLiteral("LÚCIA"), QStringLiteral("MÁRCIO"),
};
const QStringList kLastNames = {
    QStringLiteral("SILVA"),  QStringLiteral("SOUZA"),   QStringLiteral("OLIVEIRA"),
    QStringLiteral("COSTA"),  QStringLiteral("PEREIRA"), QStringLiteral("CONCEIÇÃO"),
    QStringLiteral("ARAÚJO"), QStringLiteral("RIBEIRO"), QStringLiteral("MARTINS"),
};

// Each character is drawn separately, so leading zeros survive: digits(gen, 8) can yield
// "00412093".
QString digits(QRandomGenerator& g, int count) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + int(g.bounded(10)));
    return s;
}

// An 11-digit CPF with its two check digits.
QString cpf(QRandomGenerator& g) {
    // The first digit is drawn from 1 to 9, so a generated CPF never starts with 0.
    QString base = QString::number(1 + g.bounded(9)) + digits(g, 8);
    // Each round appends one check digit computed over all digits so far, weighted from size+1
    // down to 2. For base 123456789 the first sum is 210, and 2100 % 11 is 10, which gives 0. Over
    // 1234567890 the second sum is 255, and 2550 % 11 is 9, which gives 12345678909.
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        const int weight = base.size() + 1;
        for (int i = 0; i < base.size(); ++i)
            sum += base.at(i).digitValue() * (weight - i);
        const int r = (sum * 10) % 11;
        base += QString::number(r == 10 ? 0 : r);
    }
    return base;
}

QString screen(const QDate& d) {
    return dates::toScreen(d);
}

// Fills out in a single build pass. All values are drawn from gen in a fixed order, so adding,
// removing or moving a draw changes every later value for the same seed. Premium sums, move
// counts, lives in force and capitals accumulate while the life lines are built. slip and totals
// read them, so they must run after every life.
class Builder {
public:
    Builder(const FileRequest& r, const Faults& f)
        : req(r), faults(f), gen(r.seed), isLong(r.variant == Variant::Long) {
        // A random invoice from 1000 to 900999 is drawn only when the request has none (zero or
        // negative). That draw shifts all later values. A repeatInvoice fault then overrides both
        // numbers, even numbers the request gave.
        invoice = r.invoice > 0 ? r.invoice : int(1000 + gen.bounded(900000));
        reinvoice = r.reinvoice;
        if (faults.repeatInvoice) {
            invoice = faults.repeatInvoice->first;
            reinvoice = faults.repeatInvoice->second;
        }
        // CODSBG takes the first ten characters of code and DIGSBG the eleventh, so a subgroup
        // from otherSubgroup must follow the same 11-character shape.
        code = faults.otherSubgroup.isEmpty() ? r.code : faults.otherSubgroup;
        // The cover runs over today's calendar month: a today in a 30-day month gives start on the
        // 1st and end on the 30th.
        start = QDate(r.today.year(), r.today.month(), 1);
        end = start.addMonths(1).addDays(-1);
    }

    std::vector<SimRecord> build() {
        master();
        layout();
        // The billed list, when non-empty, decides both the count and every life's data. Otherwise
        // req.lives seeded lives are made.
        const int count = req.billed.empty() ? req.lives : int(req.billed.size());
        for (int i = 0; i < count; ++i)
            life(i);
        // Only kind 'M' gets the payment slip and the totals record. Other kinds end with the life
        // lines.
        if (req.kind == QLatin1Char('M')) {
            slip();
            totals();
        }
        // Types are dropped only after everything is built. Counters, totals and draws therefore
        // stay as they would be for a full file, and the listed types simply disappear.
        std::vector<SimRecord> kept;
        for (SimRecord& rec : out) {
            if (!faults.missingTypes.contains(QString(rec.type)))
                kept.push_back(std::move(rec));
        }
        return kept;
    }

private:
    // counters is indexed by the type digit, so type must be '0' to '9'. Each type counts on its
    // own: the third '5' record gets SEQUENCIA "0000003". A long '8' takes the given sequence
    // instead. The returned reference points into out and stays valid only until the next add,
    // because push_back may reallocate. Each method therefore finishes one record before adding
    // the next.
    SimRecord& add(QChar type, int sequence = 1) {
        int& seq = counters[type.unicode() - '0'];
        seq = type == QLatin1Char('8') && isLong ? sequence : seq + 1;
        SimRecord rec;
        rec.type = type;
        rec.sequence = type == QLatin1Char('8') && isLong ? sequence : 0;
        rec.values = {
            {QStringLiteral("CODSBG"), code.left(10)},
            {QStringLiteral("DIGSBG"), code.mid(10, 1)},
            {QStringLiteral("NUMFAT"), QString::number(invoice)},
            {QStringLiteral("NUMREFAT"), QString::number(reinvoice)},
            {QStringLiteral("TIPO_REGISTRO"), QString(type)},
            {QStringLiteral("SEQUENCIA"), QStringLiteral("%1").arg(seq, 7, 10, QLatin1Char('0'))},
        };
        out.push_back(std::move(rec));
        return out.back();
    }
    static void put(SimRecord& r, const QString& name, const QString& value) {
        r.values.insert(name, value);
    }
    // Used only for IDADE_IMPL and for the first life's PR_AP and SALARIO, so a blankNumeric fault
    // blanks those values and nothing else.
    QString numeric(const QString& value) const { return faults.blankNumeric ? QString() : value; }

    // Writes records 0, 1 and 2, mostly with fixed values. The long variant adds its own fields,
    // and kind 'P' marks a transfer through FLG_GRUPO_PRINC and CODSBG_TREV.
    void master() {
        const bool transfer = req.kind == QLatin1Char('P');
        SimRecord& r0 = add(QLatin1Char('0'));
        put(r0, QStringLiteral("SBG_CGC"), digits(gen, 14));
        put(r0, QStringLiteral("SBG_NOME"),
            faults.apostrophe ? QStringLiteral("CASA D'ÁGUA LTDA")
                              : QStringLiteral("EMPRESA %1 LTDA").arg(req.seed % 1000));
        put(r0, QStringLiteral("SBG_ENDER"),
            QStringLiteral("RUA DAS FLORES, %1").arg(gen.bounded(999) + 1));
        put(r0, QStringLiteral("SBG_BAIRRO"), QStringLiteral("CENTRO"));
        put(r0, QStringLiteral("SBG_CEP"), digits(gen, 8));
        put(r0, QStringLiteral("SBG_CIDADE"), QStringLiteral("SÃO PAULO"));
        put(r0, QStringLiteral("SBG_ESTADO"), QStringLiteral("SP"));
        if (isLong) {
            put(r0, QStringLiteral("ESTR_VENDA"), QString::number(gen.bounded(99999) + 1));
            put(r0, QStringLiteral("ESTR_APOIO"), QString::number(gen.bounded(99999) + 1));
            put(r0, QStringLiteral("ACAO_VENDA"), QString::number(gen.bounded(999) + 1));
            put(r0, QStringLiteral("ACAO_APOIO"), QString::number(gen.bounded(999) + 1));
        } else {
            put(r0, QStringLiteral("COD_UP"), QString::number(gen.bounded(9999) + 1));
            put(r0, QStringLiteral("NOME_UP"), QStringLiteral("UNIDADE CENTRAL"));
        }
        put(r0, QStringLiteral("COD_CORR"), QString::number(gen.bounded(999999) + 1));
        put(r0, QStringLiteral("NOME_CORR"), QStringLiteral("CORRETORA MODELO"));
        put(r0, QStringLiteral("SUSEP_CORR"), digits(gen, 14));
        put(r0, QStringLiteral("CONTRIB"), QStringLiteral("N"));
        put(r0, QStringLiteral("NOVO"), QStringLiteral("N"));
        if (isLong) {
            put(r0, QStringLiteral("ID_SIST_ORIGEM"), QStringLiteral("S"));
            put(r0, QStringLiteral("FLG_GRUPO_PRINC"),
                transfer ? QStringLiteral("S") : QStringLiteral("N"));
            put(r0, QStringLiteral("CODSBG_TREV"), transfer ? req.newCode : QString());
            put(r0, QStringLiteral("COD_TREV_1"), QStringLiteral("0"));
            put(r0, QStringLiteral("COD_TREV_2"), QStringLiteral("0"));
        }

        SimRecord& r1 = add(QLatin1Char('1'));
        put(r1, QStringLiteral("TP_CONTR"), QStringLiteral("1"));
        put(r1, QStringLiteral("TP_VALOR"), QStringLiteral("3"));
        put(r1, QStringLiteral("TP_LAYOUT"), QStringLiteral("1"));
        put(r1, QStringLiteral("TP_RESPONS"), QStringLiteral("1"));
        // The sending deadline is five days before the last day of the month.
        put(r1, QStringLiteral("DT_LIM_ENV"), screen(end.addDays(-5)));
        put(r1, QStringLiteral("DT_PROCESS"), screen(req.today));
        put(r1, QStringLiteral("CAP_MIN"), QStringLiteral("1000"));
        // There are six age bands with their maximum capitals. Only the first three are filled,
        // and zeros fill the rest.
        const QStringList ages = {QStringLiteral("40"), QStringLiteral("55"), QStringLiteral("70"),
                                  QStringLiteral("0"),  QStringLiteral("0"),  QStringLiteral("0")};
        const QStringList caps = {QStringLiteral("300000"), QStringLiteral("200000"),
                                  QStringLiteral("100000"), QStringLiteral("0"),
                                  QStringLiteral("0"),      QStringLiteral("0")};
        for (int i = 0; i < 6; ++i) {
            put(r1, QStringLiteral("IDADE_ATE_%1").arg(i + 1), ages.at(i));
            put(r1, QStringLiteral("CAP_MAX_%1").arg(i + 1), caps.at(i));
        }
        put(r1, QStringLiteral("MULT_SALARIO"), QStringLiteral("10"));
        put(r1, QStringLiteral("ORDEM_EMISS"), QStringLiteral("1"));
        put(r1, QStringLiteral("FORMA_PAGTO"), QStringLiteral("BOL"));
        put(r1, QStringLiteral("AGRUPAMENTO"), QStringLiteral("MENSAL"));
        put(r1, QStringLiteral("INICVIG"), screen(start));
        put(r1, QStringLiteral("TERMVIG"), screen(end));
        put(r1, QStringLiteral("ASSIST_COM_COD"), QString::number(gen.bounded(9999) + 1));
        put(r1, QStringLiteral("ASSIST_COM_NOME"), QStringLiteral("ASSISTENTE COMERCIAL"));
        put(r1, QStringLiteral("IMPR_DPS"), QStringLiteral("S"));
        put(r1, QStringLiteral("IDADE_IMPL"), numeric(QStringLiteral("65")));
        if (isLong) {
            put(r1, QStringLiteral("SBG_DPS"), QStringLiteral("N"));
            put(r1, QStringLiteral("FLG_MATRI"), QStringLiteral("N"));
            put(r1, QStringLiteral("DT_PROX_FAT"), screen(end.addMonths(1)));
            put(r1, QStringLiteral("NOME_ESTIPUL"), QStringLiteral("ESTIPULANTE MODELO S/A"));
            for (int i = 3; i <= 5; ++i)
                put(r1, QStringLiteral("COD_TREV_%1").arg(i), QStringLiteral("0"));
            put(r1, QStringLiteral("PLANO"), QStringLiteral("12"));
        }

        SimRecord& r2 = add(QLatin1Char('2'));
        const QStringList cover = {QStringLiteral("MN"), QStringLiteral("IPA")};
        for (int i = 1; i <= 9; ++i) {
            put(r2, QStringLiteral("COBERTURAS_%1").arg(i), i <= 2 ? cover.at(i - 1) : QString());
            put(r2, QStringLiteral("PERC_COBERT_%1").arg(i),
                i <= 2 ? QStringLiteral("10000") : QStringLiteral("0"));
        }
        put(r2, QStringLiteral("TP_CONJUGE"), QStringLiteral("3"));
        put(r2, QStringLiteral("PERC_COB_CONJ"), QStringLiteral("0"));
        const QStringList spouseCover = {QStringLiteral("MNC"), QStringLiteral("IPAC"),
                                         QStringLiteral("IEAC"), QString()};
        for (int i = 1; i <= 4; ++i)
            put(r2, QStringLiteral("COB_CONJUGE_%1").arg(i), spouseCover.at(i - 1));
        put(r2, QStringLiteral("ASSISTENCIA"), QStringLiteral("N"));
        put(r2, QStringLiteral("VALOR_ASSIS"), QStringLiteral("0"));
        const QStringList assistance = {QStringLiteral("FUNE"), QStringLiteral("CEST"),
                                        QStringLiteral("RESI"), QString(), QString()};
        for (int i = 1; i <= 5; ++i)
            put(r2, QStringLiteral("MNEUMO_ASSIS_%1").arg(i), assistance.at(i - 1));
        put(r2, QStringLiteral("PERC_COB_FIL"), QStringLiteral("0"));
        put(r2, QStringLiteral("COBERT_FILHOS"), QString());
        if (isLong) {
            put(r2, QStringLiteral("COD_CIA"), QStringLiteral("1"));
            put(r2, QStringLiteral("COD_UNID_EMIS"), QStringLiteral("100"));
            put(r2, QStringLiteral("COD_RAMO"), QStringLiteral("993"));
            for (int i = 6; i <= 15; ++i)
                put(r2, QStringLiteral("COD_TREV_%1").arg(i), QStringLiteral("0"));
        }
    }

    // Record 3 holds a fixed table of positions and sizes in which each field starts where the
    // previous one ends: NOMSEG at 2 for 30 ends at 31, and DATNAS starts at 32. The long variant
    // stops after record 3 with TITCJ at 112. The short variant continues in record 4 with UFEMI
    // at 120 and TITCJ at 122.
    void layout() {
        SimRecord& r3 = add(QLatin1Char('3'));
        const std::vector<std::pair<const char*, const char*>> fields = {
            {"LAY_POS_TIPSEG", "1"},     {"LAY_TAM_TIPSEG", "1"},     {"LAY_TIP_TIPSEG", "L"},
            {"LAY_LIT_TITULAR", "T"},    {"LAY_LIT_CONJUGE", "C"},    {"LAY_POS_NOMSEG", "2"},
            {"LAY_TAM_NOMSEG", "30"},    {"LAY_POS_DATNAS", "32"},    {"LAY_TAM_DATNAS", "8"},
            {"LAY_FOR_DATNAS", "1"},     {"LAY_POS_SEXO", "40"},      {"LAY_TAM_SEXO", "1"},
            {"LAY_TIP_SEXO", "L"},       {"LAY_LIT_MASCULINO", "M"},  {"LAY_LIT_FEMININO", "F"},
            {"LAY_POS_ESTCV", "41"},     {"LAY_TAM_ESTCV", "1"},      {"LAY_TIP_ESTCV", "N"},
            {"LAY_LIT_SOLTEIRO", "1"},   {"LAY_LIT_CASADO", "2"},     {"LAY_LIT_VIUVO", "3"},
            {"LAY_LIT_DESQUITADO", "4"}, {"LAY_LIT_DIVORCIADO", "5"}, {"LAY_LIT_OUTROS", "6"},
            {"LAY_POS_TPMOV", "42"},     {"LAY_TAM_TPMOV", "1"},      {"LAY_TIP_TPMOV", "L"},
            {"LAY_LIT_INCLUSAO", "I"},   {"LAY_LIT_ALTERACAO", "A"},  {"LAY_LIT_EXCLUSAO", "E"},
            {"LAY_POS_VALOR", "43"},     {"LAY_TAM_VALOR", "13"},     {"LAY_DEC_VALOR", "2"},
            {"LAY_FOR_VALOR", "1"},      {"LAY_POS_CPF", "56"},       {"LAY_TAM_CPF", "11"},
            {"LAY_FOR_CPF", "1"},        {"LAY_POS_PIS", "67"},       {"LAY_TAM_PIS", "11"},
            {"LAY_FOR_PIS", "1"},        {"LAY_POS_MATR", "78"},      {"LAY_TAM_MATR", "7"},
            {"LAY_FOR_MATR", "1"},       {"LAY_POS_RG", "85"},        {"LAY_TAM_RG", "13"},
            {"LAY_FOR_RG", "1"},         {"LAY_POS_ORGEMI", "98"},    {"LAY_TAM_ORGEMI", "6"},
            {"LAY_POS_DATEMI", "104"},   {"LAY_TAM_DATEMI", "8"},     {"LAY_FOR_DATEMI", "1"},
        };
        for (const auto& [name, value] : fields)
            put(r3, QLatin1String(name), QLatin1String(value));
        if (isLong) {
            put(r3, QStringLiteral("LAY_POS_TITCJ"), QStringLiteral("112"));
            put(r3, QStringLiteral("LAY_FOR_TITCJ"), QStringLiteral("1"));
            return;
        }
        SimRecord& r4 = add(QLatin1Char('4'));
        put(r4, QStringLiteral("LAY_POS_UFEMI"), QStringLiteral("120"));
        put(r4, QStringLiteral("LAY_TAM_UFEMI"), QStringLiteral("2"));
        put(r4, QStringLiteral("LAY_TIP_UFEMI"), QStringLiteral("L"));
        // The state codes are handed out in list order to each LAY_LIT_ field, in the order the
        // short type-4 layout lists them. The layout's field order therefore decides which literal
        // holds which code.
        const QStringList ufs = QStringLiteral(
                                    "AC AL AP AM BA CE ES DF FN GO MA MT MS MG PA PB PR PE PI RJ "
                                    "RN RS RO RR SC SP SE TO")
                                    .split(QLatin1Char(' '));
        const exchange::RecordLayout* l4 =
            exchange::receivedLayout(QLatin1Char('4'), Variant::Short);
        int state = 0;
        for (const exchange::FieldSpec& f : l4->fields) {
            if (f.name.startsWith(QStringLiteral("LAY_LIT_")))
                put(r4, f.name, ufs.at(state++));
        }
        put(r4, QStringLiteral("LAY_POS_TITCJ"), QStringLiteral("122"));
        put(r4, QStringLiteral("LAY_FOR_TITCJ"), QStringLiteral("1"));
    }

    void life(int i) {
        // Every fifth life is the spouse of the life before it.
        const SimLife* given = req.billed.empty() ? nullptr : &req.billed[std::size_t(i)];
        // Without a billed list, the zero-based lives 4, 9, 14 and so on are spouses.
        const bool spouse = given ? given->spouse : i % 5 == 4;
        SimRecord& r = add(QLatin1Char('5'));
        // Name, birth, premiums, sex, marital status, PIS and document number are drawn even when
        // given values replace them, so those draws do not depend on billed. Only the CPF draw is
        // skipped for a given life.
        QString name = kFirstNames.at(int(gen.bounded(kFirstNames.size()))) + QLatin1Char(' ') +
                       kLastNames.at(int(gen.bounded(kLastNames.size())));
        if (given)
            name = given->name;
        if (faults.apostrophe && i == 0)
            name = QStringLiteral("JOANA D'ÁVILA");
        // Short files tell a spouse by an odd certificate, long ones by DIGSEG.
        qint64 cert = given ? given->certificate : 100000 + 2 * qint64(i) + (spouse ? 1 : 0);
        const QString personCpf = given ? given->cpf : cpf(gen);
        // lastTitularCpf holds the CPF of the latest titular for the spouses that follow it. A
        // given spouse instead brings the titular CPF it was billed with.
        if (!spouse)
            lastTitularCpf = personCpf;
        if (given && spouse)
            lastTitularCpf = given->titularCpf;
        // Birth falls 20 to 59 years and up to 364 days before today.
        QDate birth =
            req.today.addYears(-20 - int(gen.bounded(40))).addDays(-int(gen.bounded(365)));
        if (given)
            birth = given->birth;
        // AP ranges from 500 to 2499 and VG from 1000 to 5999.
        qint64 ap = 500 + gen.bounded(2000);
        qint64 vg = 1000 + gen.bounded(5000);
        if (given && given->tpmov == 7)
            ap = vg = 0;  // an exclusion is billed, but nothing is charged for it
        // A life billed from the books carries its movement of the month; a
        // seeded file is all inclusions.
        put(r, QStringLiteral("TPMOV"), QString::number(given ? given->tpmov : 1));
        if (given) {
            // tpmov 1 counts as an inclusion, 2 as an alteration, 7 as an exclusion, and anything
            // else as unchanged. An exclusion is counted, but it is not in force and adds no
            // capital.
            ++moves[given->tpmov == 7 ? 2 : given->tpmov == 2 ? 1 : given->tpmov == 1 ? 0 : 3];
            if (given->tpmov != 7) {
                ++inForce;
                capitals += given->capital;
            }
        } else {
            // A seeded life is an inclusion with capital 50000. Ten seeded lives give QTD_VIDAS
            // 10, QTD_INC 10 and TOT_CAP_COBERT_1 500000.
            ++moves[0];
            ++inForce;
            capitals += 50000;
        }
        put(r, QStringLiteral("CODSEG"), QString::number(cert));
        // With seeded certificates, i=3 is a titular with 100006 and i=4 a spouse with 100009. A
        // short file's DIGSEG is cert % 7, so 6 and 0. A long file writes 1 or 2, which is what
        // livesOf checks.
        put(r, QStringLiteral("DIGSEG"),
            isLong ? (spouse ? QStringLiteral("2") : QStringLiteral("1"))
                   : QString::number(cert % 7));
        put(r, QStringLiteral("NOMESEG"), name);
        put(r, QStringLiteral("DTNAS"), screen(birth));
        const int sex = 1 + int(gen.bounded(2));
        const int marital = spouse ? 2 : 1 + int(gen.bounded(5));
        const QString pis = digits(gen, 11);
        put(r, QStringLiteral("SEXO"), QString::number(given ? given->sex : sex));
        put(r, QStringLiteral("ESTCIVIL"), QString::number(given ? given->maritalStatus : marital));
        // Four zeros plus the 11-digit CPF make 15 characters. livesOf takes the right 11 back.
        put(r, QStringLiteral("CPF"), QStringLiteral("0000") + personCpf);
        put(r, QStringLiteral("PIS"), given ? given->pis : pis);
        put(r, QStringLiteral("MATRICULA"), given ? given->matricula : QString::number(1000 + i));
        const QString docNumber = digits(gen, 9);
        if (given && !given->docNumber.isEmpty()) {
            // The document comes back as the client sent it.
            put(r, QStringLiteral("NUM_DOC"), given->docNumber);
            put(r, QStringLiteral("ORGAO_DOC"), given->docIssuer);
            put(r, QStringLiteral("UF_DOC"), given->docState);
            put(r, QStringLiteral("EMISS_DOC"),
                given->docIssued.isValid() ? screen(given->docIssued)
                                           : QStringLiteral("00/00/0000"));
        } else {
            put(r, QStringLiteral("NUM_DOC"), docNumber);
            put(r, QStringLiteral("ORGAO_DOC"), QStringLiteral("SSP"));
            put(r, QStringLiteral("UF_DOC"), QStringLiteral("SP"));
            // A generated issue date is 18 years after birth. Birth is at least 20 years back, so
            // the issue date stays before today.
            put(r, QStringLiteral("EMISS_DOC"), screen(birth.addYears(18)));
        }
        put(r, QStringLiteral("MAINC"), start.toString(QStringLiteral("MM/yyyy")));
        put(r, QStringLiteral("MAALT"), QStringLiteral("00/0000"));
        const QString capital = given ? QString::number(given->capital) : QStringLiteral("50000");
        // The capital goes into coverages 1 and 2, with zero in 3 to 6. totals repeats the summed
        // capital in TOT_CAP_COBERT_1 and _2.
        for (int c = 1; c <= 6; ++c)
            put(r, QStringLiteral("CAP_COBERT_%1").arg(c), c <= 2 ? capital : QStringLiteral("0"));
        put(r, QStringLiteral("PR_AP"),
            i == 0 ? numeric(QString::number(ap)) : QString::number(ap));
        put(r, QStringLiteral("PR_VGA"), QString::number(vg));
        put(r, QStringLiteral("PR_TOTAL"), QString::number(ap + vg));
        totalAp += ap;
        totalVg += vg;
        if (isLong) {
            // A spouse points to the titular's CPF and a titular gets "0". livesOf uses the
            // presence of IDTITCONJ to recognise a long record.
            put(r, QStringLiteral("IDTITCONJ"), spouse ? lastTitularCpf : QStringLiteral("0"));
            put(r, QStringLiteral("ADMISSAO"), dates::toFile(start.addYears(-1)));
            put(r, QStringLiteral("SALARIO"),
                i == 0 ? numeric(QStringLiteral("350000")) : QStringLiteral("350000"));
            put(r, QStringLiteral("ULT_POS"), QStringLiteral("S"));
            put(r, QStringLiteral("SEQ_MOV"), QStringLiteral("1"));
            put(r, QStringLiteral("TP_MOV_MULT"), QStringLiteral("1"));
            put(r, QStringLiteral("QM"), QStringLiteral("1"));
        }
    }

    // The due date is ten days after month end. A short file gets records 6 and 7 and one record 8
    // with four instructions. A long file gets _ntv-named records 6 and 7 and three '8' records.
    void slip() {
        const QString due = screen(end.addDays(10));
        const QString issued = screen(req.today);
        const QString total = QString::number(totalAp + totalVg);
        const QString barcode = digits(gen, 44);
        if (!isLong) {
            SimRecord& r6 = add(QLatin1Char('6'));
            put(r6, QStringLiteral("SUBGRUPO"), code);
            put(r6, QStringLiteral("NOME_BCO"), QStringLiteral("BANCO ALFA"));
            put(r6, QStringLiteral("COD_BCO"), QStringLiteral("999-9"));
            put(r6, QStringLiteral("PARCELA"), QStringLiteral("001/001"));
            put(r6, QStringLiteral("ACEITE"), QStringLiteral("N"));
            put(r6, QStringLiteral("CARTEIRA"), QStringLiteral("175"));
            put(r6, QStringLiteral("MOEDA"), QStringLiteral("R$"));
            put(r6, QStringLiteral("QTDE_MOEDA"), QStringLiteral("0"));
            put(r6, QStringLiteral("AGENCIA"), QStringLiteral("0001/12345-6"));
            put(r6, QStringLiteral("CEDENTE"), QStringLiteral("12345-6"));
            put(r6, QStringLiteral("NUMDOCTO"), QString::number(invoice));
            put(r6, QStringLiteral("DESCR_PREST_QUIT"), QStringLiteral("PRESTAÇÃO ÚNICA"));
            put(r6, QStringLiteral("PREMIO_TOT"), total);
            put(r6, QStringLiteral("PROLOBORE"), QStringLiteral("0"));
            put(r6, QStringLiteral("IRPROLABORE"), QStringLiteral("0"));
            put(r6, QStringLiteral("DTVCTO"), due);
            put(r6, QStringLiteral("DTEMIS"), issued);
            put(r6, QStringLiteral("GRD"), QStringLiteral("1"));
            SimRecord& r7 = add(QLatin1Char('7'));
            put(r7, QStringLiteral("LOCPGTO1"),
                QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
            put(r7, QStringLiteral("LOCPGTO2"),
                QStringLiteral("APÓS O VENCIMENTO SOMENTE NO BANCO ALFA"));
            put(r7, QStringLiteral("CODIGO_BARRA"), barcode.left(47));
            put(r7, QStringLiteral("COD_BARRA"), barcode);
            SimRecord& r8 = add(QLatin1Char('8'));
            for (int i = 1; i <= 4; ++i)
                put(r8, QStringLiteral("DESCRICAO_%1").arg(i),
                    QStringLiteral("INSTRUÇÃO %1").arg(i));
            return;
        }
        SimRecord& r6 = add(QLatin1Char('6'));
        const std::vector<std::pair<const char*, QString>> head = {
            {"PRODUTO_ntv", QStringLiteral("993")},
            {"COD_BCO_ntv", QStringLiteral("999-9")},
            {"PARCELA_ntv", QStringLiteral("1")},
            {"PARCELA_TOT_ntv", QStringLiteral("1")},
            {"ACEITE_ntv", QStringLiteral("NÃO")},
            {"CARTEIRA_ntv", QStringLiteral("175")},
            {"ESPECIE_ntv", QStringLiteral("DM")},
            {"MOEDA_ntv", QStringLiteral("R$")},
            {"QTDE_MOEDA_ntv", QString()},
            {"VAL_MOEDA_ntv", QString()},
            {"CEDENTE_ntv", QStringLiteral("12345-6")},
            {"NUMDOCTO_ntv", QString::number(invoice)},
            {"REF_CLI_ntv", code},
            {"ENDOSSO_ntv", QStringLiteral("0")},
            {"DTVCTO_ntv", due},
            {"OBS_VCTO_ntv", QString()},
            {"DTEMIS_ntv", issued},
            {"DTPROC_ntv", issued},
            {"BAIXA_BCO_ntv", QString()},
            {"VAL_DOCTO_ntv", total},
            {"VAL_DESC_ntv", QStringLiteral("0")},
            {"VAL_MULTA_ntv", QStringLiteral("0")},
            {"VAL_DEDUCAO_ntv", QStringLiteral("0")},
            {"VAL_ACRESC_ntv", QStringLiteral("0")},
            {"VAL_TOTAL_ntv", total},
        };
        for (const auto& [name, value] : head)
            put(r6, QLatin1String(name), value);
        SimRecord& r7 = add(QLatin1Char('7'));
        put(r7, QStringLiteral("LANCAM_FINANC_ntv"), digits(gen, 11));
        put(r7, QStringLiteral("LOCPGTO1_ntv"),
            QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
        put(r7, QStringLiteral("LOCPGTO2_ntv"),
            QStringLiteral("APÓS O VENCIMENTO SOMENTE NO BANCO ALFA"));
        put(r7, QStringLiteral("CODIGO_BARRA_ntv"), barcode.left(47));
        put(r7, QStringLiteral("COD_BARRA_ntv"), barcode);
        // Each of the three records holds three instructions: s=2 gives DESCR4_ntv to DESCR6_ntv.
        // layOut chooses each record's layout by its sequence.
        for (int s = 1; s <= 3; ++s) {
            SimRecord& r8 = add(QLatin1Char('8'), s);
            for (int i = 0; i < 3; ++i) {
                const int n = 3 * (s - 1) + i + 1;
                put(r8, QStringLiteral("DESCR%1_ntv").arg(n),
                    QStringLiteral("INSTRUÇÃO %1").arg(n));
            }
        }
    }

    // Reads the sums that life accumulated, so it must follow every life. Its due date matches the
    // slip's.
    void totals() {
        SimRecord& r = add(QLatin1Char('9'));
        // The lives in force, and the month's inclusions, alterations and
        // exclusions, as the life lines carry them.
        put(r, QStringLiteral("QTD_VIDAS"), QString::number(inForce));
        put(r, QStringLiteral("QTD_INC"), QString::number(moves[0]));
        put(r, QStringLiteral("QTD_ALT"), QString::number(moves[1]));
        put(r, QStringLiteral("QTD_EXC"), QString::number(moves[2]));
        put(r, QStringLiteral("DT_INICVIG"), screen(start));
        put(r, QStringLiteral("DT_TERMVIG"), screen(end));
        put(r, QStringLiteral("TOT_PR_AP"), QString::number(totalAp));
        put(r, QStringLiteral("TOT_PR_VGA"), QString::number(totalVg));
        put(r, QStringLiteral("TOT_PR_TOTAL"), QString::number(totalAp + totalVg));
        for (int i = 1; i <= 9; ++i) {
            put(r, QStringLiteral("TOT_CAP_COBERT_%1").arg(i),
                i <= 2 ? QString::number(capitals) : QStringLiteral("0"));
        }
        put(r, QStringLiteral("TOT_IOF"), QStringLiteral("0"));
        put(r, QStringLiteral("PAGTO_ANTEC"), QStringLiteral("0"));
        // The field name differs by variant. layOut rejects any name the line layout lacks, so
        // each variant must use its own name.
        put(r, isLong ? QStringLiteral("VAL_SIAPE") : QStringLiteral("VAL_ABERTO"),
            QStringLiteral("0"));
        put(r, QStringLiteral("VALOR_TOTAL"), QString::number(totalAp + totalVg));
        if (isLong) {
            put(r, QStringLiteral("LANC_FINANC"), digits(gen, 11));
            put(r, QStringLiteral("RET_IMPOSTO"), QStringLiteral("0"));
        } else {
            put(r, QStringLiteral("LIT_QUIT_COMPL"), QStringLiteral("QUITAÇÃO"));
            put(r, QStringLiteral("RENOVACAO"), QStringLiteral("RENOVÁVEL"));
        }
        put(r, QStringLiteral("DTVENCTO"), screen(end.addDays(10)));
        put(r, QStringLiteral("DTEMISS"), screen(req.today));
        put(r, QStringLiteral("FLAG_IOF"), QStringLiteral("0"));
        if (isLong) {
            put(r, QStringLiteral("NUMERO_FAC"), QString::number(invoice));
            put(r, QStringLiteral("ACERTO_COBR"), QStringLiteral("0"));
            put(r, QStringLiteral("ACERTO_DEVOL"), QStringLiteral("0"));
            put(r, QStringLiteral("PRO_LABORE"), QStringLiteral("0"));
        }
    }

    const FileRequest& req;
    const Faults& faults;
    QRandomGenerator gen;
    bool isLong;
    int invoice = 0;
    int reinvoice = 0;
    QString code;
    QDate start;
    QDate end;
    int counters[10] = {};
    qint64 totalAp = 0;
    qint64 totalVg = 0;
    int moves[4] = {};  // inclusions, alterations, exclusions, unchanged
    int inForce = 0;
    qint64 capitals = 0;
    QString lastTitularCpf;
    std::vector<SimRecord> out;
};

}  // namespace

// Reads only type-5 records. A record carrying IDTITCONJ (long) is a spouse when DIGSEG is "2".
// Otherwise (short) it is a spouse when the certificate is odd, matching how life writes them.
// DTNAS is parsed as dd/MM/yyyy, and an unparsable date leaves an invalid QDate.
std::vector<SimLife> livesOf(const std::vector<SimRecord>& records) {
    std::vector<SimLife> lives;
    for (const SimRecord& rec : records) {
        if (rec.type != QLatin1Char('5'))
            continue;
        const auto v = [&rec](const char* name) { return rec.values.value(QLatin1String(name)); };
        SimLife l;
        l.certificate = v("CODSEG").toLongLong();
        const QString dig = v("DIGSEG");
        l.spouse = rec.values.contains(QStringLiteral("IDTITCONJ")) ? dig == QStringLiteral("2")
                                                                    : l.certificate % 2 == 1;
        l.name = v("NOMESEG");
        l.birth = QDate::fromString(v("DTNAS"), QStringLiteral("dd/MM/yyyy"));
        l.sex = v("SEXO").toInt();
        l.maritalStatus = v("ESTCIVIL").toInt();
        l.cpf = v("CPF").right(11);
        l.pis = v("PIS");
        l.matricula = v("MATRICULA");
        l.capital = v("CAP_COBERT_1").toLongLong();
        lives.push_back(l);
    }
    // A spouse follows its titular.
    QString titular;
    // A spouse takes the CPF of the nearest titular before it. A spouse that comes before any
    // titular gets an empty string.
    for (SimLife& l : lives) {
        if (l.spouse)
            l.titularCpf = titular;
        else
            titular = l.cpf;
    }
    return lives;
}

std::vector<SimRecord> buildRecords(const FileRequest& request, const Faults& faults) {
    // A fresh Builder on each call restarts gen from the seed, so repeated calls with equal input
    // give equal records.
    return Builder(request, faults).build();
}

// A record with no layout for its type, variant and sequence is skipped without error. With
// shortLines, trailing spaces are cut, including those of blank trailing fields, so "ABC   "
// becomes "ABC".
QStringList layOut(const std::vector<SimRecord>& records, Variant variant, bool shortLines) {
    QStringList lines;
    for (const SimRecord& r : records) {
        const exchange::RecordLayout* l = exchange::receivedLayout(r.type, variant, r.sequence);
        if (!l)
            continue;
        // A value under a name the line does not have would be dropped
        // without a word: the simulator's own spelling is checked here.
        for (auto it = r.values.cbegin(); it != r.values.cend(); ++it) {
            const bool known =
                std::any_of(l->fields.begin(), l->fields.end(),
                            [&](const exchange::FieldSpec& f) { return f.name == it.key(); });
            if (!known) {
                throw Error::user(QStringLiteral("quorvel-insurer"),
                                  QStringLiteral("Campo fora do leiaute do registro ") + r.type +
                                      QStringLiteral(": ") + it.key());
            }
        }
        QString line = exchange::placeFields(r.values, l->fields, l->length());
        if (shortLines) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        }
        lines << line;
    }
    return lines;
}

// An empty encoding of a non-empty line is taken as a character outside Windows-1252. An empty
// line encodes to empty and passes. With truncated, the last scrambled line is halved and loses
// its CR LF: 120 bytes leave 60.
QByteArray encodeFile(const QStringList& lines, bool truncated) {
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QChar bad;
        const QByteArray plain = cp1252::encode(lines.at(i), &bad);
        if (plain.isEmpty() && !lines.at(i).isEmpty()) {
            throw Error::user(QStringLiteral("quorvel-insurer"),
                              QStringLiteral("Caractere fora do Windows-1252: ") + QString(bad));
        }
        QByteArray scrambled = Embaralha_Linha(plain);
        if (truncated && i == lines.size() - 1) {
            out += scrambled.left(scrambled.size() / 2);
            break;
        }
        out += scrambled + "\r\n";
    }
    return out;
}

// An empty file, or any Error while reading or cutting the first line, gives nullopt. A
// non-numeric invoice field comes back as 0 through toInt.
std::optional<std::pair<int, int>> invoiceOf(const QString& path) {
    try {
        const std::vector<QString> lines =
            exchange::readReceivedLines(path, exchange::defaultUnscrambler());
        if (lines.empty())
            return std::nullopt;
        const exchange::KeyPrefix p = exchange::cutKeyPrefix(lines.front());
        return std::make_pair(p.NUMFAT.toInt(), p.NUMREFAT.toInt());
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Writes the bytes unchanged, replacing any existing content. A failed open or a short write
// raises a user error carrying Qt's error text.
void writeReceivedFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw Error::user(QStringLiteral("quorvel-insurer"), f.errorString());
}

}  // namespace quorvel::insurer
