/*
 * Generates synthetic HR import files from a seed. makeLives draws random lives, with a spouse on
 * every third line when asked. makeHrFile writes each life as a line in the current standard
 * layout, the previous one, or a random client layout that makeLayout draws and clientLine fills.
 * One QRandomGenerator seeded from req.seed is drawn in a fixed order, the layout first, then each
 * life field by field, so the same request yields the same bytes; adding, removing or reordering a
 * draw changes every later value. layoutColumns returns a client layout's settings as name/value
 * pairs.
 */
#include "insurer/HrFile.h"

#include <QRandomGenerator>

#include "common/Cp1252.h"
#include "import/StandardLayout.h"

namespace quorvel::insurer {

using importacao::LayoutProprio;
using importacao::RegistroImportacao;

namespace {

// Name parts in UTF-8, some accented and one with an apostrophe; makeLife strips apostrophes after
// joining.
const char* const kFirst[] = {"ANA",   "JOSÉ",    "MARIA",   "JOÃO",  "LUCIA",    "PEDRO",
                              "CARLA", "ANTÔNIO", "BEATRIZ", "PAULO", "FERNANDA", "MARCOS"};
const char* const kLast[] = {"SILVA",     "SOUZA",   "OLIVEIRA", "SANTOS", "PEREIRA", "D'AVILA",
                             "CONCEIÇÃO", "ALMEIDA", "LIMA",     "ARAÚJO", "GOMES",   "RIBEIRO"};
// Issuing states, drawn for lives that get a document.
const char* const kUf[] = {"SP", "RJ", "MG", "RS", "PR", "BA", "PE", "DF"};

// Weighted mod-11 check over the first COUNT digits: the rightmost weighs 2, the next 3, and so
// on. A remainder under 2 gives 0, otherwise 11 minus it. E.g. "111111111" with count 9 sums 54,
// and 54 % 11 is 10, so the check is 1.
int checkDigit(const QString& digits, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits.at(count - 1 - i).digitValue() * (i + 2);
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

QString cpf(QRandomGenerator& g) {
    // The upper bound is exclusive, so this is nine digits with no leading zero; the second check
    // digit covers the first ten.
    QString d = QString::number(g.bounded(100000000, 999999999));
    d += QString::number(checkDigit(d, 9));
    d += QString::number(checkDigit(d, 10));
    return d;
}

// Pads without truncating, so a wider number keeps all its digits.
QString zeros(qint64 n, int width) {
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// One life, in the current layout's forms.
struct Life {
    // r holds the text fields in the standard layouts' forms; the other members keep typed values
    // for layouts that format them differently.
    RegistroImportacao r;
    qint64 cents = 0;
    QDate birth;
    QDate issued;
    QString cpf, docNumber;
    qint64 matricula = 0, pis = 0;
};

Life makeLife(QRandomGenerator& g, const HrRequest& req, int i, const Life* titular) {
    Life l;
    RegistroImportacao& r = l.r;
    const bool spouse = titular != nullptr;
    // Draws 0, 1 or 2 as text.
    r.tipoMovimento = QString::number(g.bounded(0, 3));  // none, inclusion, alteration
    r.MOV_NOME = QString::fromUtf8(kFirst[g.bounded(12)]) + QLatin1Char(' ') +
                 QString::fromUtf8(kLast[g.bounded(12)]) + QLatin1Char(' ') +
                 QString::fromUtf8(kLast[g.bounded(12)]);
    // Stripped after joining, so "D'AVILA" becomes "DAVILA".
    r.MOV_NOME.remove(QLatin1Char('\''));
    // Birth lies between 18*366 and 60*365 days before today.
    l.birth = req.today.addDays(-g.bounded(18 * 366, 60 * 365));
    r.MOV_DTNASC = dateText(l.birth);
    r.MOV_SEXO = QString::number(g.bounded(1, 3));
    // A spouse is always code "2"; a titular draws 1 to 6.
    r.MOV_ESTCIVIL = spouse ? QStringLiteral("2") : QString::number(g.bounded(1, 7));
    l.cpf = cpf(g);
    // The 11-digit CPF is padded to 12 columns for the current layout.
    r.MOV_CPF = zeros(l.cpf.toLongLong(), 12);
    // Derived from the index, so matriculas are unique within a file.
    l.matricula = 1000 + i;
    r.MOV_MATRICULA = zeros(l.matricula, 7);
    // Eight random digits followed by three more, giving an 11-digit PIS.
    l.pis = g.bounded(10000000, 99999999) * 1000LL + g.bounded(1000);
    r.MOV_PIS = zeros(l.pis, 14);
    // A document on most lives: seven digits that start with none of the
    // forbidden runs, issued at 18.
    if (g.bounded(4) != 0) {
        // E.g. draws 2, 5 and 1234 give "2501234".
        l.docNumber = QString::number(g.bounded(2, 9)) + QString::number(g.bounded(0, 10)) +
                      QStringLiteral("0") + QString::number(g.bounded(1000, 9999));
        l.issued = l.birth.addYears(18);
        // Padded to twelve columns, then one check digit, for 13 characters with no separator.
        r.MOV_DOCTO_NUM =
            l.docNumber.leftJustified(12, QLatin1Char(' ')) + QString::number(g.bounded(10));
        r.MOV_DOCTO_ORGAO = QStringLiteral("SSP");
        r.MOV_DOCTO_UF = QString::fromLatin1(kUf[g.bounded(8)]);
        r.MOV_DOCTO_EMISS = dateText(l.issued);
    } else {
        // Without a document only the issue date is filled, with zeros; the other document fields
        // stay empty.
        r.MOV_DOCTO_EMISS = QStringLiteral("00/00/0000");
    }
    r.MOV_DTMOV = dateText(req.today);
    // Rounded down to whole units, e.g. 1234567 cents gives 1234500; its spouse gets 617250 before
    // rounding, 617200 after.
    l.cents = (spouse ? titular->cents / 2 : 100000 + g.bounded(4000000)) / 100 * 100;
    r.MOV_VALOR = Money::fromCents(l.cents);
    // tpident 1 picks the CPF, 2 the matricula, anything else the PIS.
    const qint64 ident = req.tpident == 1   ? l.cpf.toLongLong()
                         : req.tpident == 2 ? l.matricula
                                            : l.pis;
    // A spouse repeats its titular's identification and carries it again as MOV_IDTITCONJ; a
    // titular has fourteen zeros there.
    if (spouse)
        r.MOV_IDENT = titular->r.MOV_IDENT;
    else
        r.MOV_IDENT = zeros(ident, 14);
    r.MOV_TIPO = spouse ? QStringLiteral("2") : QStringLiteral("1");
    r.MOV_IDTITCONJ = spouse ? titular->r.MOV_IDENT : zeros(0, 14);
    return l;
}

QList<Life> makeLives(QRandomGenerator& g, const HrRequest& req) {
    QList<Life> lives;
    const Life* titular = nullptr;
    for (int i = 0; i < req.lives; ++i) {
        // With spouses, indexes 2, 5, 8 and so on are spouses of the titular just before them; the
        // rest are titulars.
        const bool spouse = req.spouses && titular && i % 3 == 2;
        lives.append(makeLife(g, req, i, spouse ? titular : nullptr));
        if (!spouse)
            titular = &lives.last();
    }
    return lives;
}

// A random client layout: fields one after the other in a shuffled order,
// codes and literals of the client's own.
struct Placed {
    // Points at one position/width pair of a LayoutProprio, so one shuffled list can assign them
    // all.
    int* pos;
    int* tam;
    int width;
};

// Codes 1 to 8 use Qt format strings. Other codes give day, English three-letter month and year
// joined by hyphens: code 9 with a four-digit year, the rest with two.
QString inFormat(const QDate& d, int code) {
    static const char* const kFormats[] = {"ddMMyyyy", "yyyyMMdd", "dd/MM/yyyy", "yyyy/MM/dd",
                                           "ddMMyy",   "yyMMdd",   "dd/MM/yy",   "yy/MM/dd"};
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    if (code >= 1 && code <= 8)
        return d.toString(QString::fromLatin1(kFormats[code - 1]));
    const QString day = d.toString(QStringLiteral("dd")) + QLatin1Char('-') +
                        QString::fromLatin1(kMonths[d.month() - 1]) + QLatin1Char('-');
    return day +
           (code == 9 ? d.toString(QStringLiteral("yyyy")) : d.toString(QStringLiteral("yy")));
}

int dateWidth(int code) {
    // Each width is the text length inFormat produces for that code, e.g. code 3 "dd/MM/yyyy" is
    // 10 and code 9 is 2+1+3+1+4 = 11. Only codes 1 to 10 are valid.
    static const int kWidths[] = {8, 8, 10, 10, 6, 6, 8, 8, 11, 9};
    return kWidths[code - 1];
}

LayoutProprio makeLayout(QRandomGenerator& g) {
    LayoutProprio l;
    l.LAY_TIP_TPMOV = l.LAY_TIP_TIPSEG = l.LAY_TIP_SEXO = l.LAY_TIP_ESTCV = QStringLiteral("L");
    l.LAY_TIP_UFEMI = QStringLiteral("L");
    // One draw picks numeric or mnemonic literals for every coded field. The numeric inclusion and
    // alteration codes are the reverse of the internal 1 and 2, so lines can only be read back
    // through the literals.
    const bool numeric = g.bounded(2) == 0;
    l.LAY_LIT_INCLUSAO = numeric ? QStringLiteral("2") : QStringLiteral("INC");
    l.LAY_LIT_ALTERACAO = numeric ? QStringLiteral("1") : QStringLiteral("ALT");
    l.LAY_LIT_EXCLUSAO = numeric ? QStringLiteral("3") : QStringLiteral("EXC");
    l.LAY_LIT_TITULAR = numeric ? QStringLiteral("1") : QStringLiteral("T");
    l.LAY_LIT_CONJUGE = numeric ? QStringLiteral("2") : QStringLiteral("C");
    l.LAY_LIT_MASCULINO = numeric ? QStringLiteral("1") : QStringLiteral("M");
    l.LAY_LIT_FEMININO = numeric ? QStringLiteral("2") : QStringLiteral("F");
    const QStringList civil = numeric ? QStringList{"1", "2", "3", "4", "5", "6"}
                                      : QStringList{"SO", "CA", "VI", "DQ", "DV", "OU"};
    l.LAY_LIT_SOLTEIRO = civil[0], l.LAY_LIT_CASADO = civil[1], l.LAY_LIT_VIUVO = civil[2];
    l.LAY_LIT_DESQUITADO = civil[3], l.LAY_LIT_DIVORCIADO = civil[4], l.LAY_LIT_OUTROS = civil[5];
    // Each format or decimal count is drawn from its own range; bounded excludes its upper end.
    l.LAY_FOR_DATNAS = g.bounded(1, 11);
    l.LAY_FOR_DATEMI = g.bounded(1, 11);
    l.LAY_DEC_VALOR = g.bounded(0, 6);
    l.LAY_FOR_VALOR = g.bounded(1, 6);
    l.LAY_FOR_CPF = g.bounded(1, 7);
    l.LAY_FOR_PIS = g.bounded(1, 4);
    l.LAY_FOR_MATR = g.bounded(1, 5);
    l.LAY_FOR_RG = g.bounded(1, 3);
    l.LAY_FOR_TITCJ = 1;

    // The movement field is 1 column for numeric literals and 3 for "INC", "ALT" and "EXC"; the
    // date widths follow the formats just drawn.
    QList<Placed> fields = {
        {&l.LAY_POS_TPMOV, &l.LAY_TAM_TPMOV, numeric ? 1 : 3},
        {&l.LAY_POS_TIPSEG, &l.LAY_TAM_TIPSEG, 1},
        {&l.LAY_POS_NOMSEG, &l.LAY_TAM_NOMSEG, 40},
        {&l.LAY_POS_DATNAS, &l.LAY_TAM_DATNAS, dateWidth(l.LAY_FOR_DATNAS)},
        {&l.LAY_POS_SEXO, &l.LAY_TAM_SEXO, 1},
        {&l.LAY_POS_ESTCV, &l.LAY_TAM_ESTCV, 2},
        {&l.LAY_POS_CPF, &l.LAY_TAM_CPF, 14},  // "999.999.999-99"
        {&l.LAY_POS_MATR, &l.LAY_TAM_MATR, 9},
        {&l.LAY_POS_PIS, &l.LAY_TAM_PIS, 14},
        {&l.LAY_POS_RG, &l.LAY_TAM_RG, 13},
        {&l.LAY_POS_ORGEMI, &l.LAY_TAM_ORGEMI, 6},
        {&l.LAY_POS_DATEMI, &l.LAY_TAM_DATEMI, dateWidth(l.LAY_FOR_DATEMI)},
        {&l.LAY_POS_UFEMI, &l.LAY_TAM_UFEMI, 2},
        {&l.LAY_POS_VALOR, &l.LAY_TAM_VALOR, 15},
    };
    // Fisher–Yates shuffle: each slot swaps with one at or before it.
    for (qsizetype i = fields.size() - 1; i > 0; --i)
        fields.swapItemsAt(i, g.bounded(int(i) + 1));
    // Fields sit back to back from column 1, e.g. a first field of width 40 puts the next at 41.
    int next = 1;
    for (const Placed& f : fields) {
        *f.pos = next;
        *f.tam = f.width;
        next += f.width;
    }
    // The titular field has no stored width; clientLine uses the width of the identification field
    // that tpident picks.
    l.LAY_POS_TITCJ = next;  // as wide as the identification
    // The movement type may be left out (every line is then "0").
    if (g.bounded(3) == 0)
        l.LAY_TAM_TPMOV = 0;
    return l;
}

// Encodes to Windows-1252, then pads or cuts to WIDTH. The line is first extended with spaces to
// reach the field's end, so fields can be written in any order. E.g. put(line, 5, 3, "AB") on an
// empty line gives four spaces and "AB ".
void put(QByteArray& line, int pos, int width, const QString& text) {
    const QByteArray b = cp1252::encode(text).leftJustified(width, ' ', true);
    if (line.size() < pos - 1 + width)
        line = line.leftJustified(pos - 1 + width, ' ');
    line.replace(pos - 1, width, b);
}

QString litOf(const QString& code, const QStringList& literals) {
    // Maps a 1-based code to its literal; a code out of range or not numeric gives an empty
    // string.
    return literals.value(code.toInt() - 1);
}

QByteArray clientLine(const Life& life, const LayoutProprio& l, int tpident) {
    const RegistroImportacao& r = life.r;
    QByteArray line;
    if (l.LAY_TAM_TPMOV > 0) {
        // "0" is written as-is whatever the literals; 1 and 2 map to inclusion and alteration.
        const QString t = r.tipoMovimento == QStringLiteral("0")
                              ? QStringLiteral("0")
                              : litOf(r.tipoMovimento, {l.LAY_LIT_INCLUSAO, l.LAY_LIT_ALTERACAO,
                                                        l.LAY_LIT_EXCLUSAO});
        put(line, l.LAY_POS_TPMOV, l.LAY_TAM_TPMOV, t);
    }
    put(line, l.LAY_POS_TIPSEG, l.LAY_TAM_TIPSEG,
        litOf(r.MOV_TIPO, {l.LAY_LIT_TITULAR, l.LAY_LIT_CONJUGE}));
    put(line, l.LAY_POS_NOMSEG, l.LAY_TAM_NOMSEG, r.MOV_NOME);
    put(line, l.LAY_POS_DATNAS, l.LAY_TAM_DATNAS, inFormat(life.birth, l.LAY_FOR_DATNAS));
    put(line, l.LAY_POS_SEXO, l.LAY_TAM_SEXO,
        litOf(r.MOV_SEXO, {l.LAY_LIT_MASCULINO, l.LAY_LIT_FEMININO}));
    put(line, l.LAY_POS_ESTCV, l.LAY_TAM_ESTCV,
        litOf(r.MOV_ESTCIVIL, {l.LAY_LIT_SOLTEIRO, l.LAY_LIT_CASADO, l.LAY_LIT_VIUVO,
                               l.LAY_LIT_DESQUITADO, l.LAY_LIT_DIVORCIADO, l.LAY_LIT_OUTROS}));
    // Formatted as 999.999.999-99 to fill its 14 columns.
    const QString c = life.cpf.rightJustified(11, QLatin1Char('0'));
    put(line, l.LAY_POS_CPF, l.LAY_TAM_CPF,
        c.mid(0, 3) + QLatin1Char('.') + c.mid(3, 3) + QLatin1Char('.') + c.mid(6, 3) +
            QLatin1Char('-') + c.mid(9, 2));
    put(line, l.LAY_POS_MATR, l.LAY_TAM_MATR, QString::number(life.matricula));
    put(line, l.LAY_POS_PIS, l.LAY_TAM_PIS, QString::number(life.pis));
    // Document columns are only written for lives with a document; otherwise they stay blank.
    if (!life.docNumber.isEmpty()) {
        put(line, l.LAY_POS_RG, l.LAY_TAM_RG,
            life.docNumber + QStringLiteral("-") + r.MOV_DOCTO_NUM.right(1));
        put(line, l.LAY_POS_ORGEMI, l.LAY_TAM_ORGEMI, r.MOV_DOCTO_ORGAO);
        put(line, l.LAY_POS_UFEMI, l.LAY_TAM_UFEMI, r.MOV_DOCTO_UF);
        put(line, l.LAY_POS_DATEMI, l.LAY_TAM_DATEMI, inFormat(life.issued, l.LAY_FOR_DATEMI));
    }
    // The value with the row's decimals: hundredths are whole units here.
    const int dec = l.LAY_DEC_VALOR >= 1 && l.LAY_DEC_VALOR <= 5 ? l.LAY_DEC_VALOR : 0;
    // E.g. 1234500 cents with two decimals gives "12345" + "00", right-justified with spaces to
    // the field's width.
    QString v = QString::number(life.cents / 100);
    v += QString(dec, QLatin1Char('0'));
    put(line, l.LAY_POS_VALOR, l.LAY_TAM_VALOR, v.rightJustified(l.LAY_TAM_VALOR));
    // Only spouse lines carry the titular's identification, written without leading zeros.
    if (r.MOV_TIPO == QStringLiteral("2")) {
        const int width = tpident == 1   ? l.LAY_TAM_CPF
                          : tpident == 2 ? l.LAY_TAM_MATR
                                         : l.LAY_TAM_PIS;
        put(line, l.LAY_POS_TITCJ, width, QString::number(r.MOV_IDTITCONJ.toLongLong()));
    }
    return line;
}

}  // namespace

HrFile makeHrFile(const HrRequest& req) {
    QRandomGenerator g(req.seed);
    HrFile out;
    // The layout is drawn only for client files, so with the same seed their lives differ from
    // those of the other two layouts.
    if (req.layout == HrLayout::Client)
        out.layout = makeLayout(g);
    for (const Life& life : makeLives(g, req)) {
        QByteArray line;
        if (req.layout == HrLayout::Current) {
            line = importacao::escreverLinhaAtual(life.r, life.cents);
        } else if (req.layout == HrLayout::Previous) {
            RegistroImportacao r = life.r;
            // The previous layout gets the plain 11-digit CPF instead of the 12-column padded one.
            r.MOV_CPF = life.cpf;
            line = importacao::escreverLinhaAnterior(r, life.cents);
        } else {
            line = clientLine(life, out.layout, req.tpident);
        }
        out.bytes += line;
        out.bytes += "\r\n";
    }
    return out;
}

// Pairs come in a fixed order; the titular field has only a position and a format entry, no width.
QList<QPair<QString, QString>> layoutColumns(const LayoutProprio& l) {
    const auto n = [](int v) { return QString::number(v); };
    return {
        {"LAY_POS_TIPSEG", n(l.LAY_POS_TIPSEG)},
        {"LAY_TAM_TIPSEG", n(l.LAY_TAM_TIPSEG)},
        {"LAY_TIP_TIPSEG", l.LAY_TIP_TIPSEG},
        {"LAY_LIT_TITULAR", l.LAY_LIT_TITULAR},
        {"LAY_LIT_CONJUGE", l.LAY_LIT_CONJUGE},
        {"LAY_POS_NOMSEG", n(l.LAY_POS_NOMSEG)},
        {"LAY_TAM_NOMSEG", n(l.LAY_TAM_NOMSEG)},
        {"LAY_POS_DATNAS", n(l.LAY_POS_DATNAS)},
        {"LAY_TAM_DATNAS", n(l.LAY_TAM_DATNAS)},
        {"LAY_FOR_DATNAS", n(l.LAY_FOR_DATNAS)},
        {"LAY_POS_SEXO", n(l.LAY_POS_SEXO)},
        {"LAY_TAM_SEXO", n(l.LAY_TAM_SEXO)},
        {"LAY_TIP_SEXO", l.LAY_TIP_SEXO},
        {"LAY_LIT_MASCULINO", l.LAY_LIT_MASCULINO},
        {"LAY_LIT_FEMININO", l.LAY_LIT_FEMININO},
        {"LAY_POS_ESTCV", n(l.LAY_POS_ESTCV)},
        {"LAY_TAM_ESTCV", n(l.LAY_TAM_ESTCV)},
        {"LAY_TIP_ESTCV", l.LAY_TIP_ESTCV},
        {"LAY_LIT_SOLTEIRO", l.LAY_LIT_SOLTEIRO},
        {"LAY_LIT_CASADO", l.LAY_LIT_CASADO},
        {"LAY_LIT_VIUVO", l.LAY_LIT_VIUVO},
        {"LAY_LIT_DESQUITADO", l.LAY_LIT_DESQUITADO},
        {"LAY_LIT_DIVORCIADO", l.LAY_LIT_DIVORCIADO},
        {"LAY_LIT_OUTROS", l.LAY_LIT_OUTROS},
        {"LAY_POS_TPMOV", n(l.LAY_POS_TPMOV)},
        {"LAY_TAM_TPMOV", n(l.LAY_TAM_TPMOV)},
        {"LAY_TIP_TPMOV", l.LAY_TIP_TPMOV},
        {"LAY_LIT_INCLUSAO", l.LAY_LIT_INCLUSAO},
        {"LAY_LIT_ALTERACAO", l.LAY_LIT_ALTERACAO},
        {"LAY_LIT_EXCLUSAO", l.LAY_LIT_EXCLUSAO},
        {"LAY_POS_VALOR", n(l.LAY_POS_VALOR)},
        {"LAY_TAM_VALOR", n(l.LAY_TAM_VALOR)},
        {"LAY_DEC_VALOR", n(l.LAY_DEC_VALOR)},
        {"LAY_FOR_VALOR", n(l.LAY_FOR_VALOR)},
        {"LAY_POS_CPF", n(l.LAY_POS_CPF)},
        {"LAY_TAM_CPF", n(l.LAY_TAM_CPF)},
        {"LAY_FOR_CPF", n(l.LAY_FOR_CPF)},
        {"LAY_POS_PIS", n(l.LAY_POS_PIS)},
        {"LAY_TAM_PIS", n(l.LAY_TAM_PIS)},
        {"LAY_FOR_PIS", n(l.LAY_FOR_PIS)},
        {"LAY_POS_MATR", n(l.LAY_POS_MATR)},
        {"LAY_TAM_MATR", n(l.LAY_TAM_MATR)},
        {"LAY_FOR_MATR", n(l.LAY_FOR_MATR)},
        {"LAY_POS_RG", n(l.LAY_POS_RG)},
        {"LAY_TAM_RG", n(l.LAY_TAM_RG)},
        {"LAY_FOR_RG", n(l.LAY_FOR_RG)},
        {"LAY_POS_ORGEMI", n(l.LAY_POS_ORGEMI)},
        {"LAY_TAM_ORGEMI", n(l.LAY_TAM_ORGEMI)},
        {"LAY_POS_DATEMI", n(l.LAY_POS_DATEMI)},
        {"LAY_TAM_DATEMI", n(l.LAY_TAM_DATEMI)},
        {"LAY_FOR_DATEMI", n(l.LAY_FOR_DATEMI)},
        {"LAY_POS_UFEMI", n(l.LAY_POS_UFEMI)},
        {"LAY_TAM_UFEMI", n(l.LAY_TAM_UFEMI)},
        {"LAY_TIP_UFEMI", l.LAY_TIP_UFEMI},
        {"LAY_POS_TITCJ", n(l.LAY_POS_TITCJ)},
        {"LAY_FOR_TITCJ", n(l.LAY_FOR_TITCJ)},
    };
}

}  // namespace quorvel::insurer
