#pragma once

#include <QString>

namespace quorvel {

// What kind of installation a program folder is. A portable one says so
// with a file "portable" beside the programs: its program folder is its data
// root (unless $QUORVEL_HOME names another) and the insurer's updates are
// applied there. Any other (the .deb, a plain install) is never written by
// the programs, whoever runs them and whatever they could write: its data
// root is each user's data folder and its updates come with the package.
// Paths::resolveRoot holds the whole rule.
inline const QString kPortableMarker = QStringLiteral("portable");

bool isPortableInstallation(const QString& programDir);

}  // namespace quorvel
