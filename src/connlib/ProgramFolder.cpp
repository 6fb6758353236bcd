#include "connlib/ProgramFolder.h"

#include <dlfcn.h>

#include <QFileInfo>

namespace quorlink {

QString programFolder() {
    // The folder of the binary this code was linked into, whichever program
    // loaded it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&programFolder), &info) != 0 && info.dli_fname) {
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

}  // namespace quorlink
