/*
 * Checks how listaDeControle and listaDeValidacao turn one subgroup's CONTROLES rows into a Tabela
 * of titles, column widths and display texts, and how Controles reports a read that fails. Rows
 * reach the table in two ways: through Grava_Controle, which takes the date and time from the
 * installation clock and the number from session.Sequencia, or straight through the row helper. In
 * the cases here, the control list shows only rows with sequence 1, the first row of each
 * operation. The validation list shows only rows with status 3, together with their observations.
 * Each slot starts from a fresh Installation.
 */
#include <QtTest>

#include "common/Tabela.h"
#include "database/Database.h"
#include "documents/ControlLists.h"
#include "documents/Controles.h"
#include "session/SharedOps.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::documents;

// The control list and the validation list of the control log.
class TestControlLists : public QObject {
    Q_OBJECT
private slots:
    void sendThenReceptionWithObservations();
    void rowsKeepTheOrderTheyWereWritten();
    void onlyTheSubgroupsOwnRows();
    void typeAndStatusTexts_data();
    void typeAndStatusTexts();
    void modelShowsTextsAsTheyAre();
    void aListThatCannotBeReadIsReported();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

// Sets the installation clock, which Grava_Controle reads for the row's date and time, as
// 05/12/2026 09:01:02 in the first list shows.
void at(test::Installation& inst, QDate day, QTime time) {
    inst.clock.set(QDateTime(day, time));
}

// Writes a CONTROLES row directly with a fixed time of 10:00:00, so the test chooses the date
// text, sequence, type and status. obs defaults to an empty string.
void row(Database& db, const QString& code, const QString& data, int seq, int tipo, int status,
         const QString& obs = QString()) {
    test::insertRow(db, QStringLiteral("CONTROLES"),
                    {{QStringLiteral("LOG_CODSBG"), code},
                     {QStringLiteral("LOG_DATA"), data},
                     {QStringLiteral("LOG_HORA"), QStringLiteral("10:00:00")},
                     {QStringLiteral("LOG_SEQUENCIA"), seq},
                     {QStringLiteral("LOG_TIPO"), tipo},
                     {QStringLiteral("LOG_STATUS"), status},
                     {QStringLiteral("LOG_OBS"), obs}});
}

}  // namespace

// Written as the send and the reception write them: each operation resets
// the sequence, so its first row carries 1.
void TestControlLists::sendThenReceptionWithObservations() {
    test::Installation inst;
    inst.session.CodSubgrupo = kCode;
    at(inst, QDate(2026, 12, 5), QTime(9, 1, 2));
    inst.session.Sequencia.reset();
    Grava_Controle(inst.session, kLogEnvio, kLogOk, QStringLiteral("OK"));
    at(inst, QDate(2026, 12, 12), QTime(14, 30, 0));
    inst.session.Sequencia.reset();
    Grava_Controle(inst.session, kLogRecepcao, kLogOkComObs,
                   QStringLiteral("Vida 52998224725 - NÃO ENCONTRADO"));
    // This second write of the same operation comes without a reset, so it does not carry sequence
    // 1. The control list shows the reception once, while the validation list shows both
    // observations.
    Grava_Controle(inst.session, kLogRecepcao, kLogOkComObs,
                   QStringLiteral("Vida 11144477735 - Registrado a mais"));

    const Tabela controle = listaDeControle(inst.db, kCode);
    QCOMPARE(controle.titulos, (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"),
                                            QStringLiteral("Tipo"), QStringLiteral("Status")}));
    // Widths are in twips; the control screen turns 900 into a 60-pixel column.
    QCOMPARE(controle.larguras, (QList<int>{1000, 900, 1000, 1200}));
    QCOMPARE(controle.linhas,
             (QList<QStringList>{{QStringLiteral("05/12/2026"), QStringLiteral("09:01:02"),
                                  QStringLiteral("Envio"), QStringLiteral("OK")},
                                 {QStringLiteral("12/12/2026"), QStringLiteral("14:30:00"),
                                  QStringLiteral("Recepção"), QStringLiteral("OK com OBS")}}));

    const Tabela validacao = listaDeValidacao(inst.db, kCode);
    QCOMPARE(validacao.titulos,
             (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("OBS")}));
    QCOMPARE(validacao.larguras, (QList<int>{1000, 900, 10000}));
    QCOMPARE(validacao.linhas,
             (QList<QStringList>{{QStringLiteral("12/12/2026"), QStringLiteral("14:30:00"),
                                  QStringLiteral("Vida 52998224725 - NÃO ENCONTRADO")},
                                 {QStringLiteral("12/12/2026"), QStringLiteral("14:30:00"),
                                  QStringLiteral("Vida 11144477735 - Registrado a mais")}}));
}

// The stored date text sorts "05/12" before "12/12" before "28/11", and the
// index on (LOG_CODSBG, LOG_DATA) hands the rows out in that order unless
// told otherwise.
void TestControlLists::rowsKeepTheOrderTheyWereWritten() {
    test::Installation inst;
    // Of these five rows, three have sequence 1 (28/11, 05/12, 12/12) and three have status 3
    // (primeira, segunda, terceira), so each list expects three rows.
    row(inst.db, kCode, QStringLiteral("28/11/2026"), 1, 2, 1);
    row(inst.db, kCode, QStringLiteral("28/11/2026"), 2, 2, 3, QStringLiteral("primeira"));
    row(inst.db, kCode, QStringLiteral("05/12/2026"), 1, 1, 3, QStringLiteral("segunda"));
    row(inst.db, kCode, QStringLiteral("12/12/2026"), 1, 2, 2);
    row(inst.db, kCode, QStringLiteral("12/12/2026"), 2, 2, 3, QStringLiteral("terceira"));

    QStringList datas;
    for (const QStringList& l : listaDeControle(inst.db, kCode).linhas)
        datas << l.at(0) + QLatin1Char(' ') + l.at(2) + QLatin1Char(' ') + l.at(3);
    // The expected order is the order of writing, 28/11 first, not the text order of the date
    // column.
    QCOMPARE(datas, (QStringList{QStringLiteral("28/11/2026 Envio OK"),
                                 QStringLiteral("05/12/2026 Recepção OK com OBS"),
                                 QStringLiteral("12/12/2026 Envio Não OK")}));
    QStringList obs;
    for (const QStringList& l : listaDeValidacao(inst.db, kCode).linhas)
        obs << l.at(0) + QLatin1Char(' ') + l.at(2);
    QCOMPARE(obs, (QStringList{QStringLiteral("28/11/2026 primeira"),
                               QStringLiteral("05/12/2026 segunda"),
                               QStringLiteral("12/12/2026 terceira")}));
}

void TestControlLists::onlyTheSubgroupsOwnRows() {
    test::Installation inst;
    row(inst.db, QStringLiteral("22345678902"), QStringLiteral("01/12/2026"), 1, 2, 3,
        QStringLiteral("outro"));
    row(inst.db, kCode, QStringLiteral("02/12/2026"), 1, 2, 1);
    row(inst.db, kCode, QStringLiteral("02/12/2026"), 2, 2, 1);  // not the operation's first
    // A code that only a pasted quote would widen finds nothing.
    QVERIFY(listaDeControle(inst.db, QStringLiteral("x' OR '1'='1")).linhas.isEmpty());
    // Of the two rows for kCode, only the sequence 1 row is listed. The other subgroup's status 3
    // row appears in neither list, and kCode has no status 3 row, so its validation list is empty.
    const Tabela t = listaDeControle(inst.db, kCode);
    QCOMPARE(t.linhas.size(), 1);
    QCOMPARE(t.linhas.at(0).at(0), QStringLiteral("02/12/2026"));
    QVERIFY(listaDeValidacao(inst.db, kCode).linhas.isEmpty());
    // A code with no rows yields an empty list, not an error.
    QVERIFY(listaDeControle(inst.db, QStringLiteral("99999999999")).linhas.isEmpty());
}

// Type 1 reads Recepção, and every other type here, 0 included, reads Envio. Statuses 1 to 3 have
// texts, while 0 and 4 give an empty cell.
void TestControlLists::typeAndStatusTexts_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("tipoTexto");
    QTest::addColumn<QString>("statusTexto");
    QTest::newRow("reception ok") << 1 << 1 << "Recepção"
                                  << "OK";
    QTest::newRow("send not ok") << 2 << 2 << "Envio"
                                 << "Não OK";
    QTest::newRow("send with obs") << 2 << 3 << "Envio"
                                   << "OK com OBS";
    QTest::newRow("other type, status 0") << 0 << 0 << "Envio"
                                          << "";
    QTest::newRow("status 4") << 1 << 4 << "Recepção"
                              << "";
}

// Each case writes a single sequence 1 row, so the control list holds exactly that row, with the
// type text in column 2 and the status text in column 3.
void TestControlLists::typeAndStatusTexts() {
    QFETCH(int, tipo);
    QFETCH(int, status);
    QFETCH(QString, tipoTexto);
    QFETCH(QString, statusTexto);
    test::Installation inst;
    row(inst.db, kCode, QStringLiteral("01/12/2026"), 1, tipo, status);
    const Tabela t = listaDeControle(inst.db, kCode);
    QCOMPARE(t.linhas.size(), 1);
    QCOMPARE(t.linhas.at(0).at(2), tipoTexto);
    QCOMPARE(t.linhas.at(0).at(3), statusTexto);
}

// The model returns the observation unchanged for display: tags and entities are neither stripped
// nor interpreted.
void TestControlLists::modelShowsTextsAsTheyAre() {
    test::Installation inst;
    const QString obs = QStringLiteral("<b>D'ÁGUA</b> &amp; 100%");
    row(inst.db, kCode, QStringLiteral("01/12/2026"), 1, 1, 3, obs);
    TabelaModel model;
    model.setTabela(listaDeValidacao(inst.db, kCode));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("OBS"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), obs);
    // No icon role is filled, and row 1 lies past the single row, so both lookups give an invalid
    // QVariant.
    QVERIFY(!model.data(model.index(0, 2), Qt::DecorationRole).isValid());
    QVERIFY(!model.data(model.index(1, 0)).isValid());
}

// With the table dropped, abrir cannot read the list. Exactly one error, tagged with the module as
// its source, reaches the callback, and the screen still switches to the list view, with no rows.
void TestControlLists::aListThatCannotBeReadIsReported() {
    test::Installation inst;
    inst.session.CodSubgrupo = kCode;
    row(inst.db, kCode, QStringLiteral("01/12/2026"), 1, 1, 1);
    inst.db.exec(QStringLiteral("DROP TABLE CONTROLES"));
    QList<Error> reported;
    Controles c(inst.session, [&reported](const Error& e) { reported << e; });
    c.abrir(Opcao::Controle);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).source(), QStringLiteral("Módulo Quorvel -"));
    QCOMPARE(c.vista(), Controles::Vista::Lista);
    QVERIFY(c.tabela().linhas.isEmpty());
}

QTEST_MAIN(TestControlLists)
#include "tst_controllists.moc"
