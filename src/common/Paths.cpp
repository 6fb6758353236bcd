#include "common/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

Paths::Paths(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

QString Paths::resolveRoot(const QString& programDir) {
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    const QFileInfo program(programDir);
    if (!programDir.isEmpty() && program.isDir() && program.isWritable())
        return program.absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Paths::file(const QString& name) const {
    return m_root + QLatin1Char('/') + name;
}

bool Paths::ensureFolders() const {
    QDir dir;
    if (!dir.mkpath(m_root))
        return false;
    for (const QString& sub : {envDir(), recDir(), logDir(), bkpDir(), updDir(), pdfDir()}) {
        if (!dir.mkpath(sub))
            return false;
    }
    return true;
}

QString Paths::findNoCase(const QString& dir, const QString& name) {
    const QDir d(dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return d.absoluteFilePath(entry);
    }
    return {};
}

}  // namespace quorvel
