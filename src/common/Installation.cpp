/*
 * A program folder is portable when it holds a regular file named by kPortableMarker.
 */
#include "common/Installation.h"

#include <QFileInfo>

namespace quorvel {

bool isPortableInstallation(const QString& programDir) {
    return !programDir.isEmpty() &&
           QFileInfo(programDir + QLatin1Char('/') + kPortableMarker).isFile();
}

}  // namespace quorvel
