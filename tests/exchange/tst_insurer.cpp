#include <QProcess>
#include <QtTest>

#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "connlib/Compactacao.h"
#include "insurer/Billing.h"
#include "insurer/Publish.h"

using namespace quorvel;

// The insurer simulator as a program (built with the sanitizers in the test
// build): it bills an uploaded movement as an insurer does.
class TestInsurer : public QObject {
    Q_OBJECT
private slots:
    void billsTheMovementAsSent();
    void billsEachArchiveOnce();
    void aMoveThatFailsBillsNothing();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

struct Run {
    int code;
    QString out;
    QString err;
};

Run insurerRun(const QStringList& args) {
    QProcess p;
    p.start(QDir(qEnvironmentVariable("QUORVEL_BIN"))
                .absoluteFilePath(QStringLiteral("quorvel-insurer")),
            args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A detail line of a short send file, column by column: movement code (1),
// identification (2-15), titular or spouse (16), name (17-46), birth date
// (47-54), sex (55), marital status (56), CPF (57-68), matrícula (69-75),
// PIS (76-89), document (90-103: 12 characters, a space, the check
// character), issuing body (104-109), state (110-111), issue date
// (112-119), movement date (120-127), value in cents (128-140), titular's
// identification (141-154), admission (155-162).
QByteArray detail(char tipmov, const QString& cpf, const QString& name, const QString& doc,
                  const QString& body, const QString& state, const QString& issued) {
    QString l(250, QLatin1Char(' '));
    const auto at = [&l](int column, const QString& v) { l.replace(column - 1, v.size(), v); };
    at(1, QString(QLatin1Char(tipmov)));
    at(2, cpf.rightJustified(14, QLatin1Char('0')));
    at(16, QStringLiteral("1"));
    at(17, name.leftJustified(30, QLatin1Char(' ')));
    at(47, QStringLiteral("10051980"));
    at(55, QStringLiteral("12"));
    at(57, cpf.rightJustified(12, QLatin1Char('0')));
    at(69, QStringLiteral("0000000"));
    at(76, QStringLiteral("00000000000000"));
    at(90, doc);
    at(104, body.leftJustified(6, QLatin1Char(' ')));
    at(110, state);
    at(112, issued);
    at(120, QStringLiteral("01122026"));
    at(128, QStringLiteral("0000005000000"));
    at(141, QStringLiteral("00000000000000"));
    at(155, QStringLiteral("01012020"));
    return Embaralha_Linha(cp1252::encode(l)) + "\r\n";
}

// A served folder with CODE's initial load and, in ENV, the archive NAME
// (".zsg" added) of a movement that excludes the first life.
struct Served {
    explicit Served(const QString& name) : books(dir.path()) {
        QFile::remove(books.publishInitialLoad(kCode, 6, 3, QDate(2026, 12, 12)));
        const insurer::SimLife first = books.lives(kCode).at(0);
        text = tmp.filePath(name + QStringLiteral(".txt"));
        QFile f(text);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(detail('7', first.cpf, first.name, QString(14, QLatin1Char(' ')), QString(),
                           QStringLiteral("  "), QStringLiteral("00000000"))) < 0)
            qFatal("cannot write the movement");
        f.close();
        upload(name + QStringLiteral(".zsg"));
    }
    void upload(const QString& as) const {
        publish::pack(text, dir.filePath(QStringLiteral("ENV/") + as));
    }
    QStringList in(const QString& folder) const {
        return QDir(dir.filePath(folder)).entryList(QDir::Files, QDir::Name);
    }
    // The number of the last invoice billed.
    QByteArray lastInvoice() const {
        QFile f(dir.filePath(QStringLiteral("SIM/") + kCode + QStringLiteral(".invoice")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }

    QTemporaryDir dir;
    QTemporaryDir tmp;
    insurer::Books books;
    QString text;
};

}  // namespace

void TestInsurer::billsEachArchiveOnce() {
    const QString name = kCode + QStringLiteral("_20261212080509");
    Served s(name);
    // Still under its partial name, or not a send's name: not the insurer's yet.
    s.upload(name + QStringLiteral(".zsg.part"));
    s.upload(kCode + QStringLiteral("_2026121208050.zsg"));
    QCOMPARE(s.books.billUploads(kCode, QDate(2026, 12, 12)), 1);
    QCOMPARE(s.in(QStringLiteral("SIM/done")), QStringList{name + QStringLiteral(".zsg")});
    QCOMPARE(s.in(QStringLiteral("REC")), QStringList{QStringLiteral("M") + kCode + ".zsg"});
    QCOMPARE(s.in(QStringLiteral("ENV")), (QStringList{kCode + QStringLiteral("_2026121208050.zsg"),
                                                       name + QStringLiteral(".zsg.part")}));

    // The same archive once more: set aside, not billed a second time.
    QFile::remove(s.dir.filePath(QStringLiteral("REC/M") + kCode + QStringLiteral(".zsg")));
    s.upload(name + QStringLiteral(".zsg"));
    QCOMPARE(s.books.billUploads(kCode, QDate(2026, 12, 12)), 0);
    QCOMPARE(s.in(QStringLiteral("SIM/repetidos")), QStringList{name + QStringLiteral(".zsg")});
    QCOMPARE(s.in(QStringLiteral("REC")), QStringList());
    QCOMPARE(s.books.lives(kCode).size(), size_t(5));
    QCOMPARE(s.lastInvoice(), QByteArray("5001"));
}

void TestInsurer::aMoveThatFailsBillsNothing() {
    const QString name = kCode + QStringLiteral("_20261212080509");
    Served s(name);
    // Where the billed archives go there is a file: the move fails.
    QVERIFY(QDir(s.dir.filePath(QStringLiteral("SIM/done"))).removeRecursively());
    QFile block(s.dir.filePath(QStringLiteral("SIM/done")));
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    QVERIFY_THROWS_EXCEPTION(Error, s.books.billUploads(kCode, QDate(2026, 12, 12)));
    QCOMPARE(s.in(QStringLiteral("ENV")), QStringList{name + QStringLiteral(".zsg")});
    QCOMPARE(s.in(QStringLiteral("REC")), QStringList());
    QCOMPARE(s.books.lives(kCode).size(), size_t(6));
    QCOMPARE(s.lastInvoice(), QByteArray());
}

void TestInsurer::billsTheMovementAsSent() {
    QTemporaryDir served;
    const QString root = served.path();
    Run r = insurerRun({QStringLiteral("initial-load"), QStringLiteral("--root"), root,
                        QStringLiteral("--subgroup"), kCode, QStringLiteral("--lives"),
                        QStringLiteral("6"), QStringLiteral("--seed"), QStringLiteral("3")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const insurer::Books books(root);
    const std::vector<insurer::SimLife> before = books.lives(kCode);
    QCOMPARE(before.size(), size_t(6));
    const insurer::SimLife excluded = before.at(0);
    const insurer::SimLife altered = before.at(1);
    QVERIFY(!excluded.spouse && !altered.spouse);

    // The month's movement: one exclusion, one alteration with a document.
    QTemporaryDir tmp;
    const QString name = kCode + QStringLiteral("_20261212080509");
    const QString text = tmp.filePath(name + QStringLiteral(".txt"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(detail('7', excluded.cpf, excluded.name, QString(14, QLatin1Char(' ')), QString(),
                   QStringLiteral("  "), QStringLiteral("00000000")));
    f.write(detail('2', altered.cpf, altered.name, QStringLiteral("MG1234567    5"),
                   QStringLiteral("SSP"), QStringLiteral("MG"), QStringLiteral("15061990")));
    f.close();
    publish::pack(text, root + QStringLiteral("/ENV/") + name + QStringLiteral(".zsg"));

    // Billing is a console program: no dialog, no pointer, no crash.
    r = insurerRun({QStringLiteral("bill"), QStringLiteral("--root"), root,
                    QStringLiteral("--subgroup"), kCode});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QStringLiteral("1"));

    const QString invoice = QStringLiteral("M") + kCode + QStringLiteral(".txt");
    QVERIFY(quorlink::DescompactarArquivo(
        root + QStringLiteral("/REC/M") + kCode + QStringLiteral(".zsg"), tmp.path(), invoice));
    QFile in(tmp.filePath(invoice));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QMap<QString, QString> lifeByCpf;  // CPF -> life line
    QString master2;
    QString totals;
    for (QByteArray raw : in.readAll().split('\n')) {
        raw = raw.trimmed();
        if (raw.isEmpty())
            continue;
        const QString line = cp1252::decode(Desembaralha_Linha(raw));
        const QChar type = line.at(18);
        if (type == QLatin1Char('5'))
            lifeByCpf.insert(line.mid(79, 15).trimmed().right(11), line);
        else if (type == QLatin1Char('2'))
            master2 = line;
        else if (type == QLatin1Char('9'))
            totals = line;
    }
    // The excluded life is billed once more, with its exclusion code.
    QCOMPARE(lifeByCpf.size(), 6);
    QCOMPARE(lifeByCpf.value(excluded.cpf).mid(26, 1), QStringLiteral("7"));
    // The document comes back as it was sent.
    const QString alt = lifeByCpf.value(altered.cpf);
    QCOMPARE(alt.mid(26, 1), QStringLiteral("2"));
    QCOMPARE(alt.mid(115, 14).trimmed(), QStringLiteral("MG1234567    5").remove(12, 1));
    QCOMPARE(alt.mid(129, 6).trimmed(), QStringLiteral("SSP"));
    QCOMPARE(alt.mid(135, 2), QStringLiteral("MG"));
    QCOMPARE(alt.mid(137, 10), QStringLiteral("15/06/1990"));
    for (const insurer::SimLife& l : before) {
        if (l.cpf != excluded.cpf && l.cpf != altered.cpf)
            QCOMPARE(lifeByCpf.value(l.cpf).mid(26, 1), QStringLiteral("0"));
    }
    // Counts of the month: 5 lives in force, no inclusion, one alteration,
    // one exclusion.
    const auto quantity = [&totals](int column) {
        return totals.mid(column - 1, 5).trimmed().toInt();
    };
    QCOMPARE(quantity(27), 5);  // QTD_VIDAS
    QCOMPARE(quantity(32), 0);  // QTD_INC
    QCOMPARE(quantity(37), 1);  // QTD_ALT
    QCOMPARE(quantity(42), 1);  // QTD_EXC
    // The master carries spouse coverages and assistances.
    QVERIFY(!master2.mid(111, 16).trimmed().isEmpty());
    QVERIFY(!master2.mid(135, 20).trimmed().isEmpty());

    // The books keep the lives in force; nothing more to bill.
    QCOMPARE(books.lives(kCode).size(), size_t(5));
    r = insurerRun({QStringLiteral("bill"), QStringLiteral("--root"), root,
                    QStringLiteral("--subgroup"), kCode});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestInsurer)
#include "tst_insurer.moc"
