#include <QProcess>
#include <QtTest>

#include "../documents/StatementFixture.h"
#include "support/TestSupport.h"

using namespace quorvel;

// quorvel-cli pdf: the statement PDF without a display.
class TestCliPdf : public QObject {
    Q_OBJECT
private slots:
    void writesTheStatementAndPrintsItsPath();
    void summaryLeavesOutTheLivesWithoutMovement();
    void folderThatCannotBeWrittenFails();
    void badArgumentsAreUsageErrors();
};

namespace {

struct Run {
    int code;
    QString out;
    QString err;
};

Run cli(const QStringList& args, bool withoutPlatform = false) {
    QProcess p;
    if (withoutPlatform) {
        // No platform named and no display: the command picks offscreen.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
    }
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString prepared(test::Installation& inst) {
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 5, 0);
    test::insertLives(inst.db, 50, 2, 1);
    inst.db.close();
    return inst.root();
}

const QString kSucesso = QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!");

}  // namespace

void TestCliPdf::writesTheStatementAndPrintsItsPath() {
    test::Installation inst;
    const QString root = prepared(inst);
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0")},
                      true);
    QCOMPARE(r.code, 0);
    const QString path = QDir(root).filePath(
        QStringLiteral("PDF/Fatura 12345678901 n.4711 0 vigência 01122026.PDF"));
    QCOMPARE(r.out, path + QLatin1Char('\n'));
    QVERIFY(r.err.contains(kSucesso));
    QVERIFY(r.err.contains(QStringLiteral("Os Arquivos Encontram-se no Diretório ") +
                           QDir(root).filePath(QStringLiteral("PDF"))));

    const QString text =
        output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* expected : {"004711.0", "METALÚRGICA AURORA", "CAMPINAS", "13015.904",
                                 "012.345.678/0001-95", "CORRETORA SOL", "12345.6", "1.23.45",
                                 "05/12/2026", "20/12/2026", "1234,56", "VIDA 0001", "INCLUÍDOS"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

    const QStringList fonts = output(QStringLiteral("pdffonts"), {path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& line : fonts) {
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(cols.first().contains(QStringLiteral("Liberation")), qPrintable(line));
        const int emb = int(cols.indexOf(QRegularExpression(QStringLiteral("^(yes|no)$"))));
        QVERIFY2(emb > 0 && cols.at(emb) == QStringLiteral("yes"), qPrintable(line));
    }
}

void TestCliPdf::summaryLeavesOutTheLivesWithoutMovement() {
    test::Installation inst;
    const QString root = prepared(inst);
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0"), QStringLiteral("--summary")});
    QCOMPARE(r.code, 0);
    const QString text =
        output(QStringLiteral("pdftotext"), {r.out.trimmed(), QStringLiteral("-")});
    QVERIFY(!text.contains(QStringLiteral("VIDA 0001")));
    QVERIFY(text.contains(QStringLiteral("VIDA 0050")));
}

void TestCliPdf::folderThatCannotBeWrittenFails() {
    // The file's place in PDF/ is taken by a folder: the statement cannot be
    // put there, whoever runs this (permissions do not stop root).
    test::Installation inst;
    const QString root = prepared(inst);
    const QString taken = QDir(root).filePath(
        QStringLiteral("PDF/Fatura 12345678901 n.4711 0 vigência 01122026.PDF"));
    QVERIFY(QDir().mkpath(taken + QStringLiteral("/x")));
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.contains(kSucesso));
    QVERIFY2(r.err.contains(QStringLiteral("Classe Imprime Fatura -IMPR_FATURA")),
             qPrintable(r.err));
    QCOMPARE(QDir(QDir(root).filePath(QStringLiteral("PDF"))).entryList(QDir::Files),
             QStringList());
}

void TestCliPdf::badArgumentsAreUsageErrors() {
    test::Installation inst;
    const QString root = prepared(inst);
    for (const QStringList& a :
         {QStringList{test::kCodigo, QStringLiteral("4711")},
          QStringList{test::kCodigo, QStringLiteral("x"), QStringLiteral("0")},
          QStringList{test::kCodigo, QStringLiteral("4711"), QStringLiteral("-1")}}) {
        const Run r = cli(QStringList{QStringLiteral("--home"), root, QStringLiteral("pdf")} + a);
        QCOMPARE(r.code, 2);
    }
    const Run missing = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                             QStringLiteral("4712"), QStringLiteral("0")});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains(QStringLiteral("Fatura/boleto não encontrado")));
    QVERIFY(!QFileInfo::exists(QDir(root).filePath(
        QStringLiteral("PDF/Fatura 12345678901 n.4712 0 vigência 01122026.PDF"))));
}

QTEST_MAIN(TestCliPdf)
#include "tst_cli_pdf.moc"
