#include "common/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/Installation.h"
#include "common/RegularFile.h"

namespace quorvel {

// cleanPath drops trailing and doubled separators, so file() can always join with a single '/'.
Paths::Paths(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

// The environment variable wins over the portable marker, and both win over the per-user data
// folder, so a test or a second installation can point anywhere.
QString Paths::resolveRoot(const QString& programDir) {
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (isPortableInstallation(programDir))
        return QFileInfo(programDir).absoluteFilePath();
    // Not AppDataLocation: that depends on the names each program gives its
    // application object, and every program must land on the same folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trevalinos/Quorvel");
}

QString Paths::file(const QString& name) const {
    return m_root + QLatin1Char('/') + name;
}

bool Paths::ensureFolders() const {
    // The root comes first so the working folders below it are made inside a folder already closed
    // to others.
    if (!makeOwnerOnlyFolder(m_root))
        return false;
    // Stops at the first folder that cannot be made or restricted; the folders before it stay
    // created.
    for (const QString& sub : {envDir(), recDir(), logDir(), bkpDir(), pdfDir()}) {
        if (!makeOwnerOnlyFolder(sub))
            return false;
    }
    // UPD/ receives what came from outside: anything but a real folder at
    // its name (a link, a file) is removed, never followed.
    return makeRealOwnerOnlyFolder(updDir());
}

// mkpath also creates missing parents, but only PATH itself is set to 0700; parents keep the
// default permissions.
bool Paths::makeOwnerOnlyFolder(const QString& path) {
    return QDir().mkpath(path) &&
           QFile::setPermissions(
               path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool Paths::ownerOnlyFile(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A missing file counts as success, and permissions are only rewritten when some group or other
// bit is set, so a file already at 0600 or tighter is left untouched.
bool Paths::tightenFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!(info.permissions() & kOthers))
        return true;
    return ownerOnlyFile(path);
}

// Only files are searched, hidden ones included, never folders; the first entry in the listing
// that matches wins when several differ only in case.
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
