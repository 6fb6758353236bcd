// The install target lays out a desktop program, and `cpack -G DEB` makes of
// it a package that installs under /opt/quorvel with a menu entry.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args, const QString& cwd = QString()) {
    QProcess p;
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    if (!p.waitForFinished(800000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString build() {
    return qEnvironmentVariable("QUORVEL_BUILD");
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The commands `quorvel-cli --help` lists, by name.
QStringList listedCommands(const QString& help) {
    QStringList names;
    bool inList = false;
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        if (inList && line.startsWith(QStringLiteral("  ")))
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
        inList = inList || line == QStringLiteral("comandos:");
    }
    return names;
}

QString desktopValue(const QString& entry, const QString& key) {
    const QRegularExpression re(QStringLiteral("^") + key + QStringLiteral("=(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(entry).captured(1);
}

// Checks the program folder PREFIX (as found under ROOT) and its desktop
// entry; the entry names the programs by PREFIX.
void checkProgramFolder(const QString& root, const QString& prefix) {
    const QString dir = root + prefix;
    for (const char* name : {"quorvel", "quorvel-cli", "quorrenew"}) {
        const QFileInfo program(dir + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(program.isFile() && program.isExecutable(), qPrintable(program.filePath()));
    }
    QVERIFY(QFileInfo(dir + QStringLiteral("/libquorlink.so")).isFile());
    QVERIFY(readText(dir + QStringLiteral("/help/index.html")).contains(QStringLiteral("<h1>")));
    const QString svg = dir + QStringLiteral("/share/icons/hicolor/scalable/apps/quorvel.svg");
    QVERIFY(readText(svg).contains(QStringLiteral("<svg")));

    const QString desktop = dir + QStringLiteral("/share/applications/quorvel.desktop");
    const Run valid = run(QStringLiteral("desktop-file-validate"), {desktop});
    QVERIFY2(valid.code == 0 && valid.out.isEmpty(), qPrintable(valid.out + valid.err));
    const QString entry = readText(desktop);
    QCOMPARE(desktopValue(entry, QStringLiteral("Exec")),
             QLatin1Char('"') + prefix + QStringLiteral("/quorvel\""));
    QCOMPARE(desktopValue(entry, QStringLiteral("Icon")),
             prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/quorvel.svg"));

    // The installed command line runs, the library found beside it, and
    // its man page lists every command it does.
    const Run help = run(dir + QStringLiteral("/quorvel-cli"), {QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    const QStringList commands = listedCommands(help.out);
    QVERIFY(commands.contains(QStringLiteral("receive-file")));
    const Run man =
        run(QStringLiteral("gzip"),
            {QStringLiteral("-dc"), dir + QStringLiteral("/share/man/man1/quorvel-cli.1.gz")});
    QCOMPARE(man.code, 0);
    QVERIFY(man.out.startsWith(QStringLiteral(".TH QUORVEL-CLI 1")));
    for (QString command : commands)
        QVERIFY2(man.out.contains(QStringLiteral(".B ") +
                                  command.replace(QLatin1Char('-'), QStringLiteral("\\-"))),
                 qPrintable(command));
}

}  // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installLaysOutADesktopProgram();
    void debInstallsUnderOptWithAMenuEntry();
};

void TestPackage::initTestCase() {
    QVERIFY(QFileInfo(build() + QStringLiteral("/CPackConfig.cmake")).isFile());
}

void TestPackage::installLaysOutADesktopProgram() {
    QTemporaryDir scratch;
    const QString prefix = scratch.filePath(QStringLiteral("opt/quorvel"));
    const Run install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), build(),
                                                      QStringLiteral("--prefix"), prefix});
    QVERIFY2(install.code == 0, qPrintable(install.err));
    checkProgramFolder(QString(), prefix);
    // Only the .deb reaches outside its prefix.
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("opt")});
    QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/usr")));
}

void TestPackage::debInstallsUnderOptWithAMenuEntry() {
    QTemporaryDir out;
    const Run pack =
        run(QStringLiteral("cpack"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             build() + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), out.path()});
    QVERIFY2(pack.code == 0, qPrintable(pack.out + pack.err));
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = out.filePath(debs.front());

    const Run fields =
        run(QStringLiteral("dpkg-deb"),
            {QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Depends")});
    QCOMPARE(fields.code, 0);
    QVERIFY(fields.out.contains(QStringLiteral("Package: quorvel")));
    // Found by dpkg-shlibdeps, and what is only loaded at run time.
    for (const char* dependency : {"libc6", "libqt6core6", "libcurl4", "libzip4", "libsodium23",
                                   "libqt6sql6-sqlite", "qt6-qpa-plugins", "fonts-liberation"})
        QVERIFY2(fields.out.contains(QLatin1String(dependency)), dependency);

    const QString root = out.filePath(QStringLiteral("root"));
    QCOMPARE(run(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, root}).code, 0);
    checkProgramFolder(root, QStringLiteral("/opt/quorvel"));
    // The system's folders only point into /opt/quorvel.
    const QList<QPair<QString, QString>> links{
        {QStringLiteral("/usr/share/applications/quorvel.desktop"),
         QStringLiteral("/opt/quorvel/share/applications/quorvel.desktop")},
        {QStringLiteral("/usr/share/icons/hicolor/scalable/apps/quorvel.svg"),
         QStringLiteral("/opt/quorvel/share/icons/hicolor/scalable/apps/quorvel.svg")},
        {QStringLiteral("/usr/share/man/man1/quorvel-cli.1.gz"),
         QStringLiteral("/opt/quorvel/share/man/man1/quorvel-cli.1.gz")},
        {QStringLiteral("/usr/bin/quorvel"), QStringLiteral("/opt/quorvel/quorvel")},
        {QStringLiteral("/usr/bin/quorvel-cli"), QStringLiteral("/opt/quorvel/quorvel-cli")},
    };
    for (const auto& [link, target] : links) {
        const QFileInfo info(root + link);
        QVERIFY2(info.isSymLink(), qPrintable(link));
        QCOMPARE(info.symLinkTarget(), target);
        QVERIFY2(QFileInfo::exists(root + target), qPrintable(target));
    }
    QVERIFY(QFileInfo(root + QStringLiteral("/usr/share/doc/quorvel/copyright")).isFile());

    // Warnings are left to the maker's judgement; an error is not.
    const Run lint =
        run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), deb});
    QVERIFY2(lint.code == 0, qPrintable(lint.out + lint.err));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
