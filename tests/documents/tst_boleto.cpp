/*
 * Tests for printing bank slips through ImprimirBoleto onto a RecordingDevice, which keeps every
 * drawn text, filled box and line so that positions (in twips), fonts and styles can be compared.
 * Unit tests also cover the Interleaved 2 of 5 encoder, the digit checks and typed line of boleto,
 * the formato helpers, and situacaoBoleto's choice of slip form. Most tests build a Slip, seed
 * rows through the fixture helpers and print once. They then inspect the device's items, the
 * messages the installation's ui recorded, and the CONTROLES rows.
 */
#include <QSettings>
#include <QtTest>
#include <optional>

#include "SlipFixture.h"
#include "common/Error.h"
#include "documents/BoletoDigitos.h"
#include "documents/Boletos.h"
#include "documents/Fonts.h"
#include "documents/Interleaved2of5.h"
#include "documents/RecordingDevice.h"
#include "documents/StatementFormats.h"
#include "session/Sessao.h"

using namespace quorvel;
using namespace quorvel::documents;
using Item = RecordingDevice::Item;

// The bank slips on the recording device: the encoder, the check of the
// digits, the frames, labels and values.
class TestBoleto : public QObject {
    Q_OBJECT
private slots:
    void barsAndSpacesOf0150();
    void encoderRefusesOddAndNonDigits();
    void checkDigits_data();
    void checkDigits();
    void typedLineOfACode();
    void slipFormats_data();
    void slipFormats();
    void invoiceSlipValuesInTheirPlaces();
    void bank4090AloneCarries7744_data();
    void bank4090AloneCarries7744();
    void barsFromTheTrimmedDigits();
    void oddCodeShowsTheMessageOnceAndNoBars_data();
    void oddCodeShowsTheMessageOnceAndNoBars();
    void emptyCodeDrawsStartAndStop();
    void nonDigitIsAnErrorBeforeAnythingIsDrawn_data();
    void nonDigitIsAnErrorBeforeAnythingIsDrawn();
    void digitsThatDoNotHoldWarnOnceAndLog();
    void digitsThatHoldNeitherWarnNorLog();
    void lifeCompanySlipValues();
    void lifeCompanyBankNameFromTheSettings();
    void lifeCompanyFrameEndsAtThePrintableWidth();
    void printedElsewhereSendsNothingToTheDevice_data();
    void printedElsewhereSendsNothingToTheDevice();
    void deviceThatCannotFinishIsReported();
    void formAndFlag_data();
    void formAndFlag();
};

namespace {

// Bundles an installation (database, session, ui) with a fresh recording device. The constructor
// selects the fixture's subgroup in the session before any print.
struct Slip {
    test::Installation inst;
    RecordingDevice dev;

    Slip() { inst.session.SelecionarSubgrupo(test::kCodigo); }
    // Always prints the fixture's invoice, passing false as the last field of EntradaFatura. The
    // bool that ImprimirBoleto returns is handed straight back; tests expect false when nothing
    // should reach the device or when the device fails to finish.
    bool print() {
        return ImprimirBoleto(
            inst.session, EntradaFatura{test::kCodigo, test::kFatura, test::kRefatura, false}, dev);
    }
    // Bars are drawn as filled boxes. They are kept in device order, so first() and last() are the
    // code's two ends.
    QList<Item> bars() const {
        QList<Item> out;
        for (const Item& i : dev.items) {
            if (i.kind == Item::Fill)
                out << i;
        }
        return out;
    }
    // Rules of the frame, in device order, for the style and position checks.
    QList<Item> lines() const {
        QList<Item> out;
        for (const Item& i : dev.items) {
            if (i.kind == Item::Line)
                out << i;
        }
        return out;
    }
    // Counts CONTROLES rows with the given LOG_STATUS. The tests pass 3 to count the rows logged
    // for a bad bar code or bad digits.
    int controlRows(int status) {
        return inst.db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CONTROLES WHERE LOG_STATUS = ?"), {status})
            .toInt();
    }
};

const QString kNtvTitle = QStringLiteral("Nortavia - Movimentação Eletrônica de Segurados");

// The text's right edge in its own face.
int rightEdge(const Item& i) {
    // Adds the measured width of the text in the item's resolved font to x. This lets a
    // right-aligned value be checked against its edge without knowing where it starts.
    return i.x + textWidth(resolveFont(i.font), i.text);
}

}  // namespace

// modulos gives widths in modules, alternating bar and space and starting with a bar: 1 for
// narrow, 3 for wide. Each interleaved pair takes 5 bars and 5 spaces.
void TestBoleto::barsAndSpacesOf0150() {
    // Start NNNN; 01: bars of 0 (NNWWN) with spaces of 1 (WNNNW);
    // 50: bars of 5 (WNWNN) with spaces of 0; stop WNN.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 3, 1, 1, 3, 1, 3, 1, 1, 3,
                                       3, 1, 1, 1, 3, 3, 1, 3, 1, 1, 3, 1, 1};
    QCOMPARE(i2of5::modulos(QStringLiteral("0150")), expected);

    // Drawn: each bar a filled box, 1/100 inch a module, 13 mm tall.
    Slip s;
    Page page(s.dev);
    i2of5::desenhar(page, 1000, 8150, QStringLiteral("0150"));
    const QList<Item> bars = s.bars();
    // There are 27 widths, and bars sit at the 14 even indices: 2 in the start, 5 for each of the
    // two pairs, 2 in the stop.
    QCOMPARE(bars.size(), 2 + 2 * 5 + 2);
    double x = 1000;
    QList<QRect> wanted;
    // x is carried as a double and rounded only at each box's edges, so rounding never builds up.
    // The first bar runs from 1000 to 1014.4, which gives a QRect from 1000 to 1013 inclusive and
    // 737 units tall.
    for (size_t k = 0; k < expected.size(); ++k) {
        const double end = x + expected[k] * 14.4;
        // Even k are bars and odd k are spaces; spaces only move x.
        if (k % 2 == 0)
            wanted << QRect(QPoint(int(std::lround(x)), 8150),
                            QPoint(int(std::lround(end)) - 1, 8150 + 737 - 1));
        x = end;
    }
    for (int i = 0; i < bars.size(); ++i)
        QCOMPARE(bars.at(i).area, wanted.at(i));
    // 4 + 2 pairs of 18 + 5 modules: the stop's narrow bar ends the code.
    QCOMPARE(bars.last().area.right() + 1, 1000 + int(std::lround(45 * 14.4)));
}

void TestBoleto::encoderRefusesOddAndNonDigits() {
    // An empty string has an even count of zero digits, so it encodes to the start and stop alone
    // rather than failing.
    QCOMPARE(i2of5::modulos(QString()), (std::vector<int>{1, 1, 1, 1, 3, 1, 1}));
    // An odd count, a letter and a space must each throw Error. QFAIL is reached only when modulos
    // returns normally.
    for (const char* bad : {"123", "12a4", "12 4"}) {
        try {
            i2of5::modulos(QLatin1String(bad));
            QFAIL(bad);
        } catch (const Error&) {
        }
    }
}

// Each row gives a code, a typed line and the exact ordered list of faults that conferir must
// return; an empty list means everything holds.
void TestBoleto::checkDigits_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QStringList>("faltas");
    const QString c = test::kCodigoBarras;
    const QString l = test::kLinha;
    // Adds one to the digit at index i, modulo 10, so '9' becomes '0'. The character always
    // changes and stays a digit. Indices into the line count its points and spaces: in
    // "00190.00009 02345.678904 …", index 10 is field 1's last character, 23 is field 2's, 36 is
    // field 3's, and 38 is the lone general digit.
    const auto trocar = [](QString t, int i) {
        t[i] = QChar(u'0' + (t.at(i).digitValue() + 1) % 10);
        return t;
    };
    const QString geral = QStringLiteral("o dígito geral do código de barras não confere");
    const QString mesmos =
        QStringLiteral("a linha digitável e o código de barras não trazem os mesmos dígitos");
    const auto campo = [](int n) {
        return QStringLiteral("o dígito do campo %1 da linha digitável não confere").arg(n);
    };
    QTest::newRow("valid") << c << l << QStringList();
    QTest::newRow("valid, line without points")
        << c << QString(l).remove(QLatin1Char('.')) << QStringList();
    // Changing any digit of the code breaks its general digit and also parts it from the line, so
    // both faults are reported, the general one first.
    QTest::newRow("code: a value digit") << trocar(c, 12) << l << QStringList{geral, mesmos};
    QTest::newRow("code: its general digit") << trocar(c, 4) << l << QStringList{geral, mesmos};
    QTest::newRow("line: field 1's digit") << c << trocar(l, 10) << QStringList{campo(1)};
    QTest::newRow("line: field 2's digit") << c << trocar(l, 23) << QStringList{campo(2)};
    QTest::newRow("line: field 3's digit") << c << trocar(l, 36) << QStringList{campo(3)};
    // A non-check digit of field 2 breaks that field's own digit and its agreement with the code.
    QTest::newRow("line: a digit of field 2")
        << c << trocar(l, 14) << QStringList{campo(2), mesmos};
    // The line's general digit and value are covered by no field digit, so only the disagreement
    // with the code shows.
    QTest::newRow("line: its general digit") << c << trocar(l, 38) << QStringList{mesmos};
    QTest::newRow("line: the value") << c << trocar(l, 53) << QStringList{mesmos};
    QTest::newRow("line of another valid code")
        << c << QStringLiteral("00190.00009 02345.678904 00000.017186 1 16660000010000")
        << QStringList{mesmos};
    // A wrong length is reported alone; no digit check is listed after it.
    QTest::newRow("code: 43 digits")
        << c.left(43) << l << QStringList{QStringLiteral("o código de barras não tem 44 dígitos")};
    QTest::newRow("line: 46 digits")
        << c << l.left(l.size() - 1)
        << QStringList{QStringLiteral("a linha digitável não tem 47 dígitos")};
    // A letter in the line counts against the 47 digits, so the length fault is reported rather
    // than a digit fault.
    QTest::newRow("line: a letter")
        << c << QString(l).replace(0, 1, QLatin1Char('O'))
        << QStringList{QStringLiteral("a linha digitável não tem 47 dígitos")};
}

void TestBoleto::checkDigits() {
    QFETCH(QString, codigo);
    QFETCH(QString, linha);
    QFETCH(QStringList, faltas);
    QCOMPARE(boleto::conferir(codigo, linha), faltas);
}

void TestBoleto::typedLineOfACode() {
    // The typed line is rebuilt from the code exactly as the test constant has it, points and
    // spaces included.
    QCOMPARE(boleto::linhaDigitavel(test::kCodigoBarras), test::kLinha);
    // General digits 0, 10 and 11 become 1.
    QCOMPARE(boleto::dvGeral(QStringLiteral("0019166600000100000000002345678900000001718")), 1);
    // The expected 5 matches weights 2 and 1 taken from the right, with products over 9 summed by
    // digit: the sum is 25, and 10 − 5 = 5. With all zeros the sum is 0, and the result is 0
    // rather than 10.
    QCOMPARE(boleto::dvModulo10(QStringLiteral("001905009")), 5);
    QCOMPARE(boleto::dvModulo10(QStringLiteral("0000000000")), 0);
}

void TestBoleto::slipFormats_data() {
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // seisDigitos pads numeric text on the left with zeros to six digits; longer or non-numeric
    // text passes through unchanged.
    QTest::newRow("six digits, short")
        << formato::seisDigitos(QStringLiteral("4711")) << QStringLiteral("004711");
    QTest::newRow("six digits, long")
        << formato::seisDigitos(QStringLiteral("12345678901")) << QStringLiteral("12345678901");
    QTest::newRow("six digits, text")
        << formato::seisDigitos(QStringLiteral("A-1")) << QStringLiteral("A-1");
    QTest::newRow("CEP number") << formato::cepNumero(QStringLiteral("13015904"))
                                << QStringLiteral("13015-904");
    // cepNumero pads seven digits to eight with a leading zero before the 5-3 dash. Text that
    // already has punctuation is left alone.
    QTest::newRow("CEP number, 7 digits")
        << formato::cepNumero(QStringLiteral("1310100")) << QStringLiteral("01310-100");
    QTest::newRow("CEP number, text")
        << formato::cepNumero(QStringLiteral("13.015-904")) << QStringLiteral("13.015-904");
    QTest::newRow("CEP text") << formato::cepTexto(QStringLiteral("13015904"))
                              << QStringLiteral("13015-904");
    // Unlike cepNumero, cepTexto does not pad: four digits come back unchanged.
    QTest::newRow("CEP text, short")
        << formato::cepTexto(QStringLiteral("1301")) << QStringLiteral("1301");
    // The expected value has 22 characters, while the four inputs joined would have 24, so
    // documentoNtv shortens its parts rather than only concatenating them.
    QTest::newRow("life-company document")
        << formato::documentoNtv(QStringLiteral("12345678901"), QStringLiteral("000000007"),
                                 QStringLiteral("01"), QStringLiteral("12"))
        << QStringLiteral("1234567890000000070112");
}

void TestBoleto::slipFormats() {
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TestBoleto::invoiceSlipValuesInTheirPlaces() {
    Slip s;
    test::insertSlipInvoice(s.inst.db);
    QVERIFY(s.print());
    QVERIFY(s.dev.ended);
    QCOMPARE(s.dev.pages, 1);
    QVERIFY(s.inst.ui.shown.empty());

    // The receipt heading is Arial Narrow, unlike the values below, which are all bold Arial.
    const Item* recibo = s.dev.find(QStringLiteral("RECIBO DO SACADO"));
    QVERIFY(recibo);
    QCOMPARE(QPoint(recibo->x, recibo->y), QPoint(6000, 465));
    QCOMPARE(recibo->font.face, QStringLiteral("Arial Narrow"));
    QVERIFY(recibo->font.bold);
    QCOMPARE(recibo->font.points, 10.0);

    const Item* ficha = s.dev.find(QStringLiteral("Autenticação Mecânica / FICHA DE COMPENSAÇÃO"));
    QVERIFY(ficha);
    // 30 twips above the given 2400, off the rule at 2544.
    QCOMPARE(QPoint(ficha->x, ficha->y), QPoint(6800, 2370));
    QCOMPARE(ficha->font.points, 8.0);
    QVERIFY(!ficha->font.bold);
    // One label for each of the two dotted cut lines.
    QCOMPARE(s.dev.count(QStringLiteral("Corte Aqui")), 2);

    struct Expected {
        const char* text;
        int x, y;  // x < 0: right edge at -x
        double size;
    };
    const Expected values[] = {
        {"001-9", 2810, 470, 16},
        {"BANCO ALFA", 3800, 470, 14},
        {"TREVALINOS S/A", 800, 1200, 9},
        {"20/12/2026", 8800, 1200, 9},
        {"FAT.N. 4711/0", 5500, 1700, 9},
        {"004711", 7250, 1700, 9},
        {"1234,56", -9730, 1640, 12},
        // Size 12 would end 11 mm past the frame: printed smaller to fit.
        {"00190.50095 40144.816069 06809.350314 3 37370000000100", 3850, 3400, 10.5},
        {"20/12/2026", -9800, 3920, 8},
        {"05/12/2026", 600, 4800, 8},
        {"1234,56", -9800, 5170, 10},
        {"1234,56", -9800, 6970, 10},
        {"FATURA N.4711/0", 2700, 6900, 8},
        {"01310-100", 1000, 7860, 8},
        {"Não aceitar valores diferentes dos impressos ou rasurados", 1500, 5750, 8},
    };
    // Each expected text must match at least one drawn item with the same text and y, and either
    // the same left x or, for a negative x, the same right edge. The same "1234,56" at three
    // heights is told apart by y.
    for (const Expected& e : values) {
        bool found = false;
        for (const Item& i : s.dev.texts()) {
            if (i.text != QString::fromUtf8(e.text) || i.y != e.y)
                continue;
            if ((e.x >= 0 && i.x == e.x) || (e.x < 0 && rightEdge(i) == -e.x)) {
                QCOMPARE(i.font.face, QStringLiteral("Arial"));
                QVERIFY(i.font.bold);
                QCOMPARE(i.font.points, e.size);
                found = true;
            }
        }
        QVERIFY2(found, e.text);
    }
    // The frame: the thick rule that ends the compensation part, the two
    // dotted cut lines, and the scissors and two logos as images.
    int thick = 0, dotted = 0;
    // Exact heights count: one thick rule, at 8147, and dotted lines only at the two cut heights
    // 2864 and 8954.
    for (const Item& l : s.lines()) {
        thick += l.style == LineStyle::Thick && l.y == 8147 ? 1 : 0;
        dotted += l.style == LineStyle::Dotted && (l.y == 2864 || l.y == 8954) ? 1 : 0;
    }
    QCOMPARE(thick, 1);
    QCOMPARE(dotted, 2);
}

void TestBoleto::bank4090AloneCarries7744_data() {
    QTest::addColumn<QString>("banco");
    QTest::addColumn<bool>("impresso");
    // Only the exact "409-0" prints the 7744-5 codes; "409-1" shows that a different check digit
    // is enough to leave them out.
    QTest::newRow("409-0") << QStringLiteral("409-0") << true;
    QTest::newRow("001-9") << QStringLiteral("001-9") << false;
    QTest::newRow("409-1") << QStringLiteral("409-1") << false;
}

void TestBoleto::bank4090AloneCarries7744() {
    QFETCH(QString, banco);
    QFETCH(bool, impresso);
    Slip s;
    test::insertSlipInvoice(s.inst.db, {{QStringLiteral("FAT_COD_BANCO"), banco}});
    QVERIFY(s.print());
    const Item* cvt = s.dev.find(QStringLiteral("COD.TRANS. CVT: 7744-5"));
    const Item* uso = s.dev.find(QStringLiteral("7744-5"));
    // Both texts must be present together or absent together.
    QCOMPARE(cvt != nullptr, impresso);
    QCOMPARE(uso != nullptr, impresso);
    if (impresso) {
        QCOMPARE(QPoint(cvt->x, cvt->y), QPoint(7800, 7760));
        QCOMPARE(QPoint(uso->x, uso->y), QPoint(1000, 5210));
    }
}

void TestBoleto::barsFromTheTrimmedDigits() {
    Slip s;
    test::insertSlipInvoice(s.inst.db,
                            {{QStringLiteral("FAT_COD_BARRAS"),
                              QStringLiteral("  ") + test::kCodigoBarras + QStringLiteral(" ")}});
    QVERIFY(s.print());
    const QList<Item> bars = s.bars();
    // Surrounding spaces are dropped before encoding: 44 digits make 22 pairs, so 2 + 110 + 2
    // bars.
    QCOMPARE(bars.size(), 2 + 22 * 5 + 2);
    // 40 twips below the given 8150, clear of the thick rule at 8147.
    QCOMPARE(bars.first().area.topLeft(), QPoint(1000, 8190));
    // Every bar, start and stop included, has the full height of 737.
    for (const Item& b : bars)
        QCOMPARE(b.area.height(), 737);
    QVERIFY(s.inst.ui.shown.empty());
}

void TestBoleto::oddCodeShowsTheMessageOnceAndNoBars_data() {
    QTest::addColumn<bool>("ntv");
    QTest::addColumn<QString>("title");
    QTest::newRow("invoice slip") << false << kTitle;
    QTest::newRow("life-company slip") << true << kNtvTitle;
}

// For both slip kinds, a 43-digit code draws no bars at all, not even start and stop. It shows one
// warning with the kind's own title, logs one status-3 row, and print still returns true.
void TestBoleto::oddCodeShowsTheMessageOnceAndNoBars() {
    QFETCH(bool, ntv);
    QFETCH(QString, title);
    Slip s;
    // The code is taken from BOL_COD_BARRAS of the BOLETO row for the life-company slip, and from
    // FAT_COD_BARRAS of the invoice otherwise.
    const QVariantMap odd{
        {ntv ? QStringLiteral("BOL_COD_BARRAS") : QStringLiteral("FAT_COD_BARRAS"),
         test::kCodigoBarras.left(43)}};
    if (ntv)
        test::insertLifeCompanySlip(s.inst.db, odd);
    else
        test::insertSlipInvoice(s.inst.db, odd);
    QVERIFY(s.print());
    QVERIFY(s.bars().isEmpty());
    QCOMPARE(s.inst.ui.texts(), QStringList{QStringLiteral("Erro na Quantidade de caracteres")});
    QCOMPARE(s.inst.ui.shown.front().title, title);
    QCOMPARE(s.inst.ui.shown.front().icon, Icon::Warning);
    // The rest of the slip is there, and the log knows.
    QVERIFY(s.dev.find(QStringLiteral("RECIBO DO SACADO")));
    QCOMPARE(s.controlRows(3), 1);
}

void TestBoleto::emptyCodeDrawsStartAndStop() {
    Slip s;
    // A single space is trimmed to nothing, an even length, so the start and stop are still drawn;
    // an odd length draws nothing.
    test::insertSlipInvoice(s.inst.db, {{QStringLiteral("FAT_COD_BARRAS"), QStringLiteral(" ")}});
    QVERIFY(s.print());
    QCOMPARE(s.bars().size(), 2 + 2);
}

void TestBoleto::nonDigitIsAnErrorBeforeAnythingIsDrawn_data() {
    QTest::addColumn<bool>("ntv");
    QTest::addColumn<QString>("source");
    QTest::newRow("invoice slip") << false << QStringLiteral("Classe Imprime Boleto -IMPR_BOLETO");
    QTest::newRow("life-company slip")
        << true << QStringLiteral("Classe Imprime BOLETO_NTV -IMPR_BOLETO_NTV");
}

// A non-digit throws a user Error whose source names the slip kind. Because this happens before
// the page begins, the device sees no begin and no items.
void TestBoleto::nonDigitIsAnErrorBeforeAnythingIsDrawn() {
    QFETCH(bool, ntv);
    QFETCH(QString, source);
    Slip s;
    QString bad = test::kCodigoBarras;
    bad[20] = QLatin1Char('X');
    if (ntv)
        test::insertLifeCompanySlip(s.inst.db, {{QStringLiteral("BOL_COD_BARRAS"), bad}});
    else
        test::insertSlipInvoice(s.inst.db, {{QStringLiteral("FAT_COD_BARRAS"), bad}});
    try {
        s.print();
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.source(), source);
        QCOMPARE(e.number(), kUserError);
    }
    QCOMPARE(s.dev.begins, 0);
    QVERIFY(s.dev.items.isEmpty());
}

void TestBoleto::digitsThatDoNotHoldWarnOnceAndLog() {
    Slip s;
    QString linha = test::kLinha;
    // The typed line comes from FAT_BARRAS and is checked against the code; only field 1's check
    // digit is changed.
    linha[10] = QLatin1Char('6');  // field 1's digit
    test::insertSlipInvoice(s.inst.db, {{QStringLiteral("FAT_BARRAS"), linha}});
    QVERIFY(s.print());
    // Printed as received, bars and all.
    QVERIFY(s.dev.find(linha));
    QCOMPARE(s.bars().size(), 2 + 22 * 5 + 2);
    QCOMPARE(s.inst.ui.shown.size(), size_t(1));
    const auto& m = s.inst.ui.shown.front();
    QCOMPARE(m.icon, Icon::Warning);
    QCOMPARE(m.title, kTitle);
    // The fault text is the same one conferir returns for this change.
    QVERIFY(m.text.contains(QStringLiteral("o dígito do campo 1 da linha digitável não confere")));
    QVERIFY(m.text.contains(QStringLiteral("\r\n")));
    // Every line break is CR LF: no LF may follow anything but CR.
    QVERIFY(!m.text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

    ResultSet r = s.inst.db.query(
        QStringLiteral("SELECT LOG_CODSBG, LOG_TIPO, LOG_STATUS, LOG_SEQUENCIA, LOG_OBS FROM "
                       "CONTROLES"));
    // Exactly one CONTROLES row is expected. LOG_OBS names the invoice in six-digit form with its
    // refatura, "004711.0", and names the failing field.
    QVERIFY(r.next());
    QCOMPARE(r.value(0).toString(), test::kCodigo);
    QCOMPARE(r.value(1).toInt(), 1);
    QCOMPARE(r.value(2).toInt(), 3);
    // Not listed as a reception of its own.
    QVERIFY(r.value(3).toInt() != 1);
    QVERIFY(r.value(4).toString().contains(QStringLiteral("004711.0")));
    QVERIFY(r.value(4).toString().contains(QStringLiteral("campo 1")));
    QVERIFY(!r.next());

    // A reprint warns again but logs nothing more.
    RecordingDevice again;
    // A second print on a new device with the same installation shows the warning again, but adds
    // no second status-3 row.
    QVERIFY(ImprimirBoleto(s.inst.session,
                           EntradaFatura{test::kCodigo, test::kFatura, test::kRefatura, false},
                           again));
    QCOMPARE(s.inst.ui.shown.size(), size_t(2));
    QCOMPARE(s.controlRows(3), 1);
}

void TestBoleto::digitsThatHoldNeitherWarnNorLog() {
    Slip s;
    test::insertLifeCompanySlip(s.inst.db);
    QVERIFY(s.print());
    QVERIFY(s.inst.ui.shown.empty());
    QCOMPARE(s.controlRows(3), 0);
    QCOMPARE(s.bars().size(), 2 + 22 * 5 + 2);
    // The life-company slip draws its bars higher up, at 7700, than the invoice slip's 8190.
    QCOMPARE(s.bars().first().area.topLeft(), QPoint(1000, 7700));
}

void TestBoleto::lifeCompanySlipValues() {
    Slip s;
    test::insertLifeCompanySlip(s.inst.db);
    QVERIFY(s.print());
    QCOMPARE(s.dev.pages, 1);

    const Item* doc = s.dev.find(QStringLiteral("1234567890000000070112"));
    QVERIFY(doc);
    QCOMPARE(QPoint(doc->x, doc->y), QPoint(1750, 4300));
    QVERIFY(!doc->font.bold);
    QCOMPARE(doc->font.points, 8.0);

    const Item* recibo = s.dev.find(QStringLiteral("RECIBO DO SACADO"));
    QVERIFY(recibo);
    QCOMPARE(QPoint(recibo->x, recibo->y), QPoint(7000, 400));

    // Bold: the bank header and the first company name; the second
    // "UNIBANCO" alone after them.
    const QList<Item> unibanco = [&] {
        QList<Item> out;
        for (const Item& i : s.dev.texts())
            if (i.text == QStringLiteral("UNIBANCO"))
                out << i;
        return out;
    }();
    // Collected in draw order, so the header copy at y 380 comes before the one at y 3000.
    QCOMPARE(unibanco.size(), 2);
    QCOMPARE(QPoint(unibanco[0].x, unibanco[0].y), QPoint(4800, 380));
    QCOMPARE(QPoint(unibanco[1].x, unibanco[1].y), QPoint(500, 3000));
    QVERIFY(unibanco[0].font.bold && unibanco[1].font.bold);
    // "409-0" is drawn bold at 15 points only in the header at y 380; elsewhere it is plain, at 17
    // points.
    for (const Item& i : s.dev.texts()) {
        if (i.text == QStringLiteral("409-0")) {
            QCOMPARE(i.font.bold, i.y == 380);
            QCOMPARE(i.font.points, i.y == 380 ? 15.0 : 17.0);
        }
        if (i.text == QStringLiteral("12345-6"))
            QVERIFY(!i.font.bold);
    }
    const Item* nortavia = s.dev.find(QStringLiteral("Nortavia Seguros de Vida e Previdência S/A"));
    QVERIFY(nortavia && nortavia->font.bold && nortavia->y == 1000);
    QCOMPARE(s.dev.count(QStringLiteral("Nortavia Seguros de Vida e Previdência S/A")), 2);

    std::optional<Item> total;
    for (const Item& i : s.dev.texts())
        if (i.text == QStringLiteral("1234,56") && i.y == 6500)
            total = i;
    QVERIFY(total);
    // The total is right-aligned to 11000, on the same line (y 6500) as the ninth instruction.
    QCOMPARE(rightEdge(*total), 11000);
    QVERIFY(s.dev.find(QStringLiteral("13015-904")));
    QVERIFY(s.dev.find(QStringLiteral("EST. APOIO  22")));
    QVERIFY(s.dev.find(QStringLiteral("EST. VENDA  11")));
    QVERIFY(s.dev.find(QStringLiteral("INSTRUÇÃO 9")));
    // The expected height is written as the first line's 5300 plus eight steps of 150, that is
    // 6500.
    QCOMPARE(s.dev.find(QStringLiteral("INSTRUÇÃO 9"))->y, 5300 + 8 * 150);
    int dashed = 0;
    for (const Item& l : s.lines())
        dashed += l.style == LineStyle::Dashed ? 1 : 0;
    QCOMPARE(dashed, 2);
}

void TestBoleto::lifeCompanyBankNameFromTheSettings() {
    Slip s;
    test::insertLifeCompanySlip(s.inst.db);
    {
        // QSettings writes the ini file when it is destroyed at the end of this block, so the
        // print reads the new bank name. That name replaces "UNIBANCO" in both places.
        QSettings ini(s.inst.paths().settings(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("slip/lifeCompanyBank"), QStringLiteral("BANCO NORTE"));
    }
    QVERIFY(s.print());
    QCOMPARE(s.dev.count(QStringLiteral("BANCO NORTE")), 2);
    QCOMPARE(s.dev.count(QStringLiteral("UNIBANCO")), 0);
}

void TestBoleto::lifeCompanyFrameEndsAtThePrintableWidth() {
    Slip s;
    test::insertLifeCompanySlip(s.inst.db);
    QVERIFY(s.print());
    const int width = s.dev.printableSize().width();
    int atEdge = 0;
    // No line reaches past the device's printable width. The horizontal lines that end exactly on
    // it are counted.
    for (const Item& l : s.lines()) {
        QVERIFY(std::max(l.x, l.to.x()) <= width);
        atEdge += l.y == l.to.y() && std::max(l.x, l.to.x()) == width ? 1 : 0;
    }
    // Full-width rows and the short rules of the right column.
    QCOMPARE(atEdge, 4 + 6 + 4 + 1 + 1);
    // The labels keep their places, but "Corte Aqui" ends before the page's
    // edge.
    QCOMPARE(s.dev.find(QStringLiteral("Cedente"))->x, 500);
    const Item* corte = s.dev.find(QStringLiteral("Corte Aqui"));
    QCOMPARE(corte->y, 2750);
    // "Corte Aqui" keeps its row but starts left of 10730 and ends at least 40 units inside the
    // width.
    QVERIFY(corte->x < 10730);
    QVERIFY(rightEdge(*corte) <= width - 40);
}

void TestBoleto::printedElsewhereSendsNothingToTheDevice_data() {
    QTest::addColumn<bool>("ntv");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::newRow("invoice slip, blank bank")
        << false << QStringLiteral("Boleto impresso por outra filial") << int(Icon::Warning);
    QTest::newRow("life-company slip, no BOLETO row")
        << true << QStringLiteral("Boleto impresso por outro grupo") << int(Icon::None);
}

// Both cases return false before the device's begin is called, and show only their one message
// under kTitle. The invoice slip has a blank bank; the life-company slip has its BOLETO rows
// deleted.
void TestBoleto::printedElsewhereSendsNothingToTheDevice() {
    QFETCH(bool, ntv);
    QFETCH(QString, message);
    QFETCH(int, icon);
    Slip s;
    if (ntv) {
        test::insertLifeCompanySlip(s.inst.db);
        s.inst.db.exec(QStringLiteral("DELETE FROM BOLETO"));
    } else {
        test::insertSlipInvoice(s.inst.db,
                                {{QStringLiteral("FAT_COD_BANCO"), QStringLiteral(" ")}});
    }
    QVERIFY(!s.print());
    QCOMPARE(s.dev.begins, 0);
    QCOMPARE(s.inst.ui.texts(), QStringList{message});
    QCOMPARE(int(s.inst.ui.shown.front().icon), icon);
    QCOMPARE(s.inst.ui.shown.front().title, kTitle);
}

void TestBoleto::deviceThatCannotFinishIsReported() {
    Slip s;
    test::insertSlipInvoice(s.inst.db);
    // Even when the device's end fails, ended is set: end was attempted, and print reports the
    // failure by returning false.
    s.dev.failEnd = true;
    QVERIFY(!s.print());
    QVERIFY(s.dev.ended);
}

void TestBoleto::formAndFlag_data() {
    QTest::addColumn<QString>("migrado");
    QTest::addColumn<QString>("lancamento");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<bool>("boletoRow");
    QTest::addColumn<bool>("ntv");
    QTest::addColumn<bool>("disponivel");
    // From these rows: the life-company form is chosen when the subgroup is migrated ("S") and the
    // invoice has a non-blank financial entry, and then a BOLETO row decides availability.
    // Otherwise the invoice's own slip is used, and it is available only with a non-blank bank;
    // both " " and "" count as blank.
    QTest::newRow("own slip") << "N"
                              << " "
                              << "001-9" << false << false << true;
    QTest::newRow("own slip, blank bank") << "N"
                                          << " "
                                          << " " << false << false << false;
    QTest::newRow("own slip, empty bank") << "N"
                                          << " "
                                          << "" << false << false << false;
    QTest::newRow("migrated, financial, row") << "S"
                                              << "77001"
                                              << " " << true << true << true;
    QTest::newRow("migrated, financial, no row") << "S"
                                                 << "77001"
                                                 << " " << false << true << false;
    // Migrated, but this invoice carries its own slip.
    QTest::newRow("migrated, not financial") << "S"
                                             << "  "
                                             << "001-9" << true << false << true;
}

void TestBoleto::formAndFlag() {
    QFETCH(QString, migrado);
    QFETCH(QString, lancamento);
    QFETCH(QString, banco);
    QFETCH(bool, boletoRow);
    QFETCH(bool, ntv);
    QFETCH(bool, disponivel);
    // No Slip here: situacaoBoleto reads the database directly, so no subgroup is selected in a
    // session.
    test::Installation inst;
    test::insertInvoice(inst.db, {{QStringLiteral("SBG_MIGR_NTV"), migrado}},
                        {{QStringLiteral("FAT_LANC_FINANC"), lancamento},
                         {QStringLiteral("FAT_COD_BANCO"), banco}});
    if (boletoRow)
        test::insertRow(inst.db, QStringLiteral("BOLETO"),
                        {{QStringLiteral("BOL_CODSBG"), test::kCodigo},
                         {QStringLiteral("BOL_FATURA"), test::kFatura},
                         {QStringLiteral("BOL_REFATURA"), test::kRefatura}});
    const SituacaoBoleto sit = situacaoBoleto(
        inst.db, EntradaFatura{test::kCodigo, test::kFatura, test::kRefatura, false});
    QCOMPARE(sit.forma == FormaBoleto::Ntv, ntv);
    QCOMPARE(sit.disponivel, disponivel);
    try {
        // An invoice with no matching row throws rather than returning a default situation.
        situacaoBoleto(inst.db, EntradaFatura{test::kCodigo, 9999, 0, false});
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.description(), QStringLiteral("Fatura/boleto não encontrado"));
    }
}

QTEST_MAIN(TestBoleto)
#include "tst_boleto.moc"
