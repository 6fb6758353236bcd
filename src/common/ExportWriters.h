#pragma once

#include <QString>

#include "common/ListExport.h"

class QFile;

namespace quorvel {

// The two writers behind exportList. Each writes the whole list into a file
// already created; false when it failed (ERROR may say why) or was
// CANCELLED.
bool writeCsv(const ExportList& list, QFile& f, const ExportProgress& progress, bool& cancelled,
              QString& error);
bool writeXlsx(const ExportList& list, const QString& path, const ExportProgress& progress,
               bool& cancelled, QString& error);

// How often the writers report their progress, in rows.
inline constexpr qsizetype kExportStep = 256;

}  // namespace quorvel
