// The invoice viewer without its widgets: totals, options, captions and
// widths by SBG_MIGR_NTV, the name prefix and the lazily read grid.
#include <QtTest>

#include "documents/InvoiceLivesModel.h"
#include "documents/InvoiceViewer.h"
#include "documents/StatementFixture.h"
#include "support/TestSupport.h"

using namespace quorvel;
using documents::Exibir;
using documents::InvoiceLivesModel;
using documents::InvoiceViewer;

namespace {

// Given as the subgroup fields of insertInvoice, this marks the subgroup as migrated.
const QVariantMap kMigrado{{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}};

// The grid's rows as texts: the column COL of each row.
QStringList coluna(const InvoiceLivesModel& m, int col) {
    // Reads only the rows already loaded, because rowCount counts loaded rows. Call lerTudo first
    // to see every life.
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, col).data().toString();
    return out;
}

QStringList carregar(Database& db, const InvoiceViewer& v, Exibir e, const QString& prefixo,
                     int col) {
    // Builds a fresh model on each call, loads the option and prefix, then reads every batch.
    // Results therefore do not depend on kLote, and lives inserted after the viewer opened are
    // seen.
    InvoiceLivesModel m(db, v);
    m.carregar(e, prefixo);
    m.lerTudo();
    return coluna(m, col);
}

}  // namespace

class TestInvoiceViewer : public QObject {
    Q_OBJECT
private slots:
    void totalsOfAStandardInvoice();
    void migratedCodeAndLabels();
    void letters_data();
    void letters();
    void optionsByMigration_data();
    void optionsByMigration();
    void captionsAndWidthsByMigration();
    void prefixIsPlainTextAndFolded_data();
    void prefixIsPlainTextAndFolded();
    void namesInThePortugueseOrderWithinEachType();
    void invoiceWithoutLives();
    void rowsAreReadABatchAtATime();
    void missingInvoiceDoesNotOpen();
};

void TestInvoiceViewer::totalsOfAStandardInvoice() {
    test::Installation t;
    // FAT_ACERTO_DEVOL 0.05 must show as "0,05": amounts use a decimal comma with two places.
    test::insertInvoice(t.db, {}, {{QStringLiteral("FAT_ACERTO_DEVOL"), 0.05}});
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    QVERIFY(!v.migrado());
    // A standard code is shown split as "123456.78.90.1". A migrated code (see
    // migratedCodeAndLabels) is shown as "1234567.8901".
    QCOMPARE(v.codigoExibido(), QStringLiteral("123456.78.90.1"));
    QCOMPARE(v.faturaExibida(), QStringLiteral("4711/0"));
    QCOMPARE(v.nomeSubgrupo(), QStringLiteral("METALÚRGICA AURORA"));
    QCOMPARE(v.emissao(), QStringLiteral("05/12/2026"));
    QCOMPARE(v.vencimento(), QStringLiteral("20/12/2026"));
    QCOMPARE(v.valorTotal(), QStringLiteral("1234,56"));
    QMap<QString, QString> campos;
    QStringList rotulos;
    for (const auto& c : v.totalizacao()) {
        campos.insert(c.rotulo, c.valor);
        rotulos << c.rotulo;
    }
    // The 20 labelled fields come in a fixed order. Labels keep their padding spaces and colon, so
    // lookups must use the exact text.
    QCOMPARE(rotulos.size(), 20);
    QCOMPARE(rotulos.first(), QStringLiteral("Incluídos   :"));
    QCOMPARE(rotulos.last(), QStringLiteral("Vencimento :"));
    QCOMPARE(campos.value(QStringLiteral("Incluídos   :")), QStringLiteral("1"));
    QCOMPARE(campos.value(QStringLiteral("Alterados   :")), QStringLiteral("0"));
    QCOMPARE(campos.value(QStringLiteral("Total Vidas:")), QStringLiteral("3"));
    QCOMPARE(campos.value(QStringLiteral("Prêmio AP    :")), QStringLiteral("234,56"));
    QCOMPARE(campos.value(QStringLiteral("Prêmio VG    :")), QStringLiteral("1000,00"));
    QCOMPARE(campos.value(QStringLiteral("Acerto Dev:")), QStringLiteral("0,05"));
    QCOMPARE(campos.value(QStringLiteral("Acerto Cob:")), QStringLiteral("0,00"));
    QCOMPARE(campos.value(QStringLiteral("Forma Emissão  :")), QStringLiteral("MENSAL"));
    QCOMPARE(campos.value(QStringLiteral("Ordem Emissão :")), QStringLiteral("UNICA"));
    QCOMPARE(campos.value(QStringLiteral("Início Vigência :")), QStringLiteral("01/12/2026"));
    QCOMPARE(campos.value(QStringLiteral("Térm.Vigência  :")), QStringLiteral("31/12/2026"));
    QCOMPARE(campos.value(QStringLiteral("Empresa     :")), QStringLiteral("123456.78.90.1"));
    QCOMPARE(campos.value(QStringLiteral("N.Fatura     :")), QStringLiteral("4711/0"));
    // A standard invoice shows "Empresa" and no "Apol/Grupo"; migratedCodeAndLabels checks the
    // reverse.
    QVERIFY(!campos.contains(QStringLiteral("Apol/Grupo:")));
}

void TestInvoiceViewer::migratedCodeAndLabels() {
    test::Installation t;
    // FAT_REFATURA 3 must match the refatura given to the viewer, and it is shown after the slash
    // as "4711/3".
    test::insertInvoice(t.db, kMigrado, {{QStringLiteral("FAT_REFATURA"), 3}});
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, 3);
    QVERIFY(v.abrir());
    QVERIFY(v.migrado());
    QCOMPARE(v.codigoExibido(), QStringLiteral("1234567.8901"));
    QCOMPARE(v.faturaExibida(), QStringLiteral("4711/3"));
    bool apol = false;
    for (const auto& c : v.totalizacao()) {
        QVERIFY(c.rotulo != QStringLiteral("Empresa     :"));
        if (c.rotulo == QStringLiteral("Apol/Grupo:")) {
            apol = true;
            QCOMPARE(c.valor, QStringLiteral("1234567.8901"));
        }
    }
    QVERIFY(apol);
}

void TestInvoiceViewer::letters_data() {
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<QString>("letra");
    QTest::newRow("0") << 0 << " ";
    QTest::newRow("1") << 1 << "I";
    QTest::newRow("2") << 2 << "R";
    QTest::newRow("3") << 3 << "A";
    QTest::newRow("4") << 4 << "A";
    QTest::newRow("5") << 5 << "E";
    QTest::newRow("8") << 8 << "E";
}

void TestInvoiceViewer::letters() {
    QFETCH(int, ultimo);
    QFETCH(QString, letra);
    // Each row runs for both kinds of subgroup. A standard subgroup shows a single space in column
    // 1 whatever VIDA_TP_MOV_ULT holds.
    for (const bool migrado : {true, false}) {
        test::Installation t;
        test::insertInvoice(t.db, migrado ? kMigrado : QVariantMap());
        // The life has type 6, and its last movement type and a certificate with leading zeros are
        // set on top of that.
        test::insertLife(t.db, 1, 6, QStringLiteral("ANA"),
                         {{QStringLiteral("VIDA_TP_MOV_ULT"), ultimo},
                          {QStringLiteral("VIDA_CERTIFIC"), QStringLiteral("000123")}});
        InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
        QVERIFY(v.abrir());
        const QString esperada = migrado ? letra : QStringLiteral(" ");
        QCOMPARE(carregar(t.db, v, Exibir::Todos, QString(), 1), QStringList({esperada}));
        // VAL() of the certificate when migrated, the stored text otherwise.
        QCOMPARE(carregar(t.db, v, Exibir::Todos, QString(), 2),
                 QStringList({migrado ? QStringLiteral("123") : QStringLiteral("000123")}));
    }
}

void TestInvoiceViewer::optionsByMigration_data() {
    QTest::addColumn<bool>("migrado");
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QList<int>>("tipos");
    const QList<int> todos = {0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("standard Todos") << false << int(Exibir::Todos) << todos;
    QTest::newRow("standard Incluídos") << false << int(Exibir::Incluidos) << QList<int>{1, 3};
    QTest::newRow("standard Alterados") << false << int(Exibir::Alterados) << QList<int>{2};
    QTest::newRow("standard Excluídos") << false << int(Exibir::Excluidos) << QList<int>{7};
    QTest::newRow("migrated Todos") << true << int(Exibir::Todos) << todos;
    QTest::newRow("migrated Incluídos") << true << int(Exibir::Incluidos) << QList<int>{1};
    QTest::newRow("migrated Alterados") << true << int(Exibir::Alterados) << QList<int>{2};
    QTest::newRow("migrated Reabilitados") << true << int(Exibir::Reabilitados) << QList<int>{3};
    QTest::newRow("migrated Alter.c/retro") << true << int(Exibir::AlterRetro) << QList<int>{4};
    QTest::newRow("migrated Excl.c/retro") << true << int(Exibir::ExclRetro) << QList<int>{5};
    QTest::newRow("migrated Mov.Diversas") << true << int(Exibir::MovDiversas) << QList<int>{6};
    QTest::newRow("migrated Excluídos") << true << int(Exibir::Excluidos) << QList<int>{7};
}

void TestInvoiceViewer::optionsByMigration() {
    QFETCH(bool, migrado);
    QFETCH(int, opcao);
    QFETCH(QList<int>, tipos);
    test::Installation t;
    test::insertInvoice(t.db, migrado ? kMigrado : QVariantMap());
    // One life per type 0 to 7, numbered 10 plus the type so the numbers differ.
    for (int tipo = 0; tipo <= 7; ++tipo)
        test::insertLife(t.db, 10 + tipo, tipo, QStringLiteral("VIDA TIPO %1").arg(tipo));
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    QVERIFY(v.opcoes().contains(Exibir(opcao)));
    QStringList esperado;
    for (int tipo : tipos)
        esperado << QString::number(tipo);
    // Column 0 holds the type number, so the expected list is the types as text.
    QCOMPARE(carregar(t.db, v, Exibir(opcao), QString(), 0), esperado);
}

void TestInvoiceViewer::captionsAndWidthsByMigration() {
    test::Installation t;
    test::insertInvoice(t.db);
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    QCOMPARE(v.opcoes(), QList<Exibir>({Exibir::Todos, Exibir::Incluidos, Exibir::Alterados,
                                        Exibir::Excluidos}));
    const QStringList t1 = v.titulos();
    QCOMPARE(t1.size(), InvoiceViewer::kColunas);
    QCOMPARE(t1.at(1), QStringLiteral(" "));
    QCOMPARE(t1.at(6), QStringLiteral("Alteração"));
    // For a standard subgroup, columns 7 and 8 are titled "MN" and "IPA", and columns 9 to 12 have
    // empty titles.
    QCOMPARE(t1.mid(7, 6), QStringList({QStringLiteral("MN"), QStringLiteral("IPA"), QString(),
                                        QString(), QString(), QString()}));
    QCOMPARE(t1.mid(13), QStringList({QStringLiteral("Prêmio AP"), QStringLiteral("Prêmio VG"),
                                      QStringLiteral("Pr.Total")}));
    // A standard subgroup hides column 1 with width 0. In a migrated subgroup the same column is
    // 400, and column 6 is 350 instead of 800.
    QCOMPARE(v.larguras().at(1), 0);
    QCOMPARE(v.larguras().at(6), 800);
    QCOMPARE(v.larguras().size(), InvoiceViewer::kColunas);

    test::Installation m;
    test::insertInvoice(m.db, kMigrado);
    InvoiceViewer vm(m.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(vm.abrir());
    QCOMPARE(vm.opcoes().size(), 8);
    QCOMPARE(vm.titulos().at(1), QStringLiteral("TP"));
    QCOMPARE(vm.titulos().at(6), QStringLiteral("QM"));
    QCOMPARE(vm.larguras().at(1), 400);
    QCOMPARE(vm.larguras().at(6), 350);
    // The sixth column shows the months when migrated, the alteration otherwise.
    test::insertLife(m.db, 1, 1, QStringLiteral("ANA"), {{QStringLiteral("VIDA_QM"), 7}});
    // Both lives are added after the viewers opened, and carregar builds a new model, so they are
    // read. Column 6 shows VIDA_QM (7) when migrated and a month/year otherwise.
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    QCOMPARE(carregar(m.db, vm, Exibir::Todos, QString(), 6), QStringList({QStringLiteral("7")}));
    QCOMPARE(carregar(t.db, v, Exibir::Todos, QString(), 6),
             QStringList({QStringLiteral("06/2026")}));
}

void TestInvoiceViewer::prefixIsPlainTextAndFolded_data() {
    QTest::addColumn<QString>("prefixo");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("apostrophe and accent") << "D'Á" << QStringList{"d'avila jose", "D'ÁVILA MARIA"};
    QTest::newRow("percent is a character") << "%" << QStringList{"%PERCENTUAL"};
    QTest::newRow("underscore is a character") << "_" << QStringList{"_SUBLINHADO"};
    QTest::newRow("case and accents folded") << "ma" << QStringList{"MARCOS", "MÁRIO"};
    QTest::newRow("empty shows every life")
        << "" << QStringList{"%PERCENTUAL", "d'avila jose", "D'ÁVILA MARIA", "DAVI",
                             "MARCOS",      "MÁRIO",        "_SUBLINHADO"};
}

void TestInvoiceViewer::prefixIsPlainTextAndFolded() {
    QFETCH(QString, prefixo);
    QFETCH(QStringList, nomes);
    test::Installation t;
    test::insertInvoice(t.db);
    // Inserted out of order, so the order of the result comes from the query alone.
    const QStringList todos = {"MÁRIO",       "DAVI",        "D'ÁVILA MARIA", "d'avila jose",
                               "%PERCENTUAL", "_SUBLINHADO", "MARCOS"};
    for (int i = 0; i < todos.size(); ++i)
        test::insertLife(t.db, i + 1, 0, todos.at(i));
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    // "%" and "_" match only themselves, and "D'Á" and "ma" match regardless of case or accent.
    // The expected lists show "%" sorting first and "_" last.
    QCOMPARE(carregar(t.db, v, Exibir::Todos, prefixo, 3), nomes);
}

void TestInvoiceViewer::namesInThePortugueseOrderWithinEachType() {
    test::Installation t;
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("BIA"));
    test::insertLife(t.db, 2, 0, QStringLiteral("ZECA"));
    test::insertLife(t.db, 3, 1, QStringLiteral("ÁGATA"));
    test::insertLife(t.db, 4, 0, QStringLiteral("ana"));
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    // Lives are ordered by type first: the type-0 "ana" and "ZECA" come before the type-1 "ÁGATA"
    // and "BIA". Within each type, case and accents do not break the alphabetical order.
    QCOMPARE(carregar(t.db, v, Exibir::Todos, QString(), 3),
             QStringList({"ana", "ZECA", "ÁGATA", "BIA"}));
}

void TestInvoiceViewer::invoiceWithoutLives() {
    test::Installation t;
    test::insertInvoice(t.db);
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    // Without lives, the totals still come from the invoice. The model is empty with nothing more
    // to fetch, yet it keeps all kColunas columns and their titles.
    QCOMPARE(v.valorTotal(), QStringLiteral("1234,56"));
    InvoiceLivesModel m(t.db, v);
    m.carregar(Exibir::Todos, QString());
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(!m.canFetchMore());
    QCOMPARE(m.columnCount(), InvoiceViewer::kColunas);
    QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Segurado"));
}

void TestInvoiceViewer::rowsAreReadABatchAtATime() {
    test::Installation t;
    test::insertInvoice(t.db);
    // kLote*2+10 lives: the first load gives one batch, each fetchMore adds one more, and the last
    // adds only the 10 left.
    test::insertLives(t.db, 1, InvoiceLivesModel::kLote * 2 + 10, 0);
    InvoiceViewer v(t.db, test::kCodigo, test::kFatura, test::kRefatura);
    QVERIFY(v.abrir());
    InvoiceLivesModel m(t.db, v);
    m.carregar(Exibir::Todos, QString());
    QCOMPARE(m.rowCount(), InvoiceLivesModel::kLote);
    QVERIFY(m.canFetchMore());
    m.fetchMore();
    QCOMPARE(m.rowCount(), 2 * InvoiceLivesModel::kLote);
    m.fetchMore();
    QCOMPARE(m.rowCount(), 2 * InvoiceLivesModel::kLote + 10);
    QVERIFY(!m.canFetchMore());
    QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("VIDA 0001"));
    // Amounts have a decimal comma and two places, the birth date is shown day/month/year, and
    // column 2 is centred.
    QCOMPARE(m.index(0, 13).data().toString(), QStringLiteral("1,50"));
    QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("15/03/1980"));
    QCOMPARE(m.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // A reload starts again from the first batch.
    m.carregar(Exibir::Todos, QStringLiteral("VIDA 0500"));
    // A prefix matching one name gives a single row.
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("VIDA 0500"));
}

void TestInvoiceViewer::missingInvoiceDoesNotOpen() {
    test::Installation t;
    test::insertInvoice(t.db);
    // A refatura that does not exist (9) or an unknown subgroup code makes abrir return false.
    QVERIFY(!InvoiceViewer(t.db, test::kCodigo, test::kFatura, 9).abrir());
    QVERIFY(!InvoiceViewer(t.db, QStringLiteral("23456789012"), test::kFatura, 0).abrir());
}

QTEST_MAIN(TestInvoiceViewer)
#include "tst_invoiceviewer.moc"
