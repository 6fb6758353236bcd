// The install target lays out a desktop program, and `cpack -G DEB` makes of
// it a package that installs under /opt/quorvel with a menu entry.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args, const QString& cwd = QString(),
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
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

// Every entry under DIR with its mode and size, and DIR's own mode: equal
// listings mean the folder was not written.
QStringList listing(const QString& dir) {
    QStringList lines{QString::number(QFileInfo(dir).permissions(), 16)};
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(f.filePath().mid(dir.size()))
                     .arg(int(f.permissions()), 0, 16)
                     .arg(f.isSymLink() ? -1 : f.size())
                     .arg(f.lastModified().toMSecsSinceEpoch());
    }
    lines.sort();
    return lines;
}

// A user's session as a fresh one: its own HOME, none of the variables that
// would name a data root, no XDG_RUNTIME_DIR (as under cron or a root shell).
QProcessEnvironment sessionOf(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"QUORVEL_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(v));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The data root that quorvel-cli info and quorvel --data-root name, run in
// the program folder DIR as the user PREFIX (a command that changes user,
// empty for this one) with HOME. Both must agree; the CLI must print nothing
// that is not its own.
QString dataRootOf(const QString& dir, const QStringList& prefix, const QString& home) {
    const auto as = [&](const QString& program, const QStringList& args) {
        if (prefix.isEmpty())
            return run(program, args, home, sessionOf(home));
        return run(prefix.front(), prefix.mid(1) + QStringList{program} + args, home,
                   sessionOf(home));
    };
    const Run info = as(dir + QStringLiteral("/quorvel-cli"), {QStringLiteral("info")});
    if (info.code != 0 || !info.err.isEmpty()) {
        qWarning("quorvel-cli info: %d %s", info.code, qPrintable(info.err));
        return QString();
    }
    const QString fromCli = QRegularExpression(QStringLiteral("^Pasta de dados: (.*)$"),
                                               QRegularExpression::MultilineOption)
                                .match(info.out)
                                .captured(1);
    const Run gui = as(dir + QStringLiteral("/quorvel"), {QStringLiteral("--data-root")});
    if (gui.code != 0 || gui.out.trimmed() != fromCli) {
        qWarning("quorvel --data-root: %d %s %s, cli %s", gui.code, qPrintable(gui.out),
                 qPrintable(gui.err), qPrintable(fromCli));
        return QString();
    }
    return fromCli;
}

// The lintian tags of a warning or an error, one each.
QStringList lintianTags(const QString& out) {
    QStringList tags;
    const QRegularExpression re(QStringLiteral("^[EW]: \\S+: (\\S+)"),
                                QRegularExpression::MultilineOption);
    for (auto m = re.globalMatch(out); m.hasNext();) {
        const QString tag = m.next().captured(1);
        if (!tags.contains(tag))
            tags << tag;
    }
    return tags;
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
    // Under a umask that leaves files group-writable: the package's modes
    // must not depend on it.
    const Run pack =
        run(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("umask 002 && exec cpack \"$@\""),
             QStringLiteral("sh"), QStringLiteral("-G"), QStringLiteral("DEB"),
             QStringLiteral("--config"), build() + QStringLiteral("/CPackConfig.cmake"),
             QStringLiteral("-B"), out.path()});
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
    for (const char* dependency :
         {"libc6", "libqt6core6", "libcurl4", "libzip4", "libsodium23", "libxlsxwriter4",
          "libqt6sql6-sqlite", "libqt6charts6", "qt6-qpa-plugins", "fonts-liberation"})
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
        {QStringLiteral("/usr/share/man/man1/quorvel.1.gz"),
         QStringLiteral("/opt/quorvel/share/man/man1/quorvel.1.gz")},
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

    // No error, and no warning but those the README explains (a program of
    // its own in /opt, its libraries found through $ORIGIN), which the
    // package's overrides name; an override that matches nothing is itself
    // reported, so the list stays true.
    const Run lint = run(
        QStringLiteral("lintian"),
        {QStringLiteral("-I"), QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb});
    QVERIFY2(lint.code == 0, qPrintable(lint.out + lint.err));
    QCOMPARE(lintianTags(lint.out), QStringList());
    QVERIFY2(!lint.out.contains(QStringLiteral("unused-override")), qPrintable(lint.out));

    const QString programs = root + QStringLiteral("/opt/quorvel");
    // A packaged installation is not portable, and no password lives in
    // the programs: the built-in account's is in the installation's defaults.
    QVERIFY(!QFileInfo::exists(programs + QStringLiteral("/portable")));
    QVERIFY(readText(programs + QStringLiteral("/quorvel-defaults.ini"))
                .contains(QStringLiteral("password=")));
    for (const char* binary : {"libquorlink.so", "quorvel", "quorvel-cli", "quorrenew"}) {
        QFile f(programs + QLatin1Char('/') + QLatin1String(binary));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains("T5RV19KD"), binary);
    }

    // Run as a user who cannot write the program folder, and as root, who
    // can: each gets its own data folder, the same for the program and the
    // command line, and the program folder is left exactly as it was.
    QVERIFY(QFile::setPermissions(out.path(), QFileDevice::Permissions(0x7755)));
    const QStringList before = listing(programs);
    QTemporaryDir homes;
    QVERIFY(QFile::setPermissions(homes.path(), QFileDevice::Permissions(0x7755)));
    const QString userHome = homes.filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkpath(userHome));
    QCOMPARE(::chown(QFile::encodeName(userHome).constData(), 65534, 65534), 0);
    const QStringList asUser{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                             QStringLiteral("--")};
    QCOMPARE(dataRootOf(programs, asUser, userHome),
             userHome + QStringLiteral("/.local/share/Trevalinos/Quorvel"));
    QVERIFY(QFileInfo(userHome + QStringLiteral("/.local/share/Trevalinos/Quorvel/quorvel.db"))
                .isFile());
    const QString rootHome = homes.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(rootHome));
    QCOMPARE(dataRootOf(programs, {}, rootHome),
             rootHome + QStringLiteral("/.local/share/Trevalinos/Quorvel"));
    QCOMPARE(listing(programs), before);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
