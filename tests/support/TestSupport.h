#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

#include "common/Clock.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "session/Sessao.h"

namespace quorvel::test {

// A fresh data root with an open database at the current schema, a recording
// user interaction, a fixed clock and a session over them.
class Installation {
public:
    explicit Installation(QDate today = QDate(2026, 12, 12), bool createDatabase = true);
    ~Installation();

    QString root() const { return m_dir.path(); }
    Paths paths() const { return Paths(m_dir.path()); }

    RecordingInteraction ui;
    FixedClock clock;
    Database db;
    Sessao session;

private:
    QTemporaryDir m_dir;
};

// Inserts a PARAMETRO row with sensible values; FIELDS override columns.
void insertSubgroup(Database& db, const QString& code, const QString& name,
                    const QVariantMap& fields = {});

// Inserts a row into TABLE from column -> value.
void insertRow(Database& db, const QString& table, const QVariantMap& fields);

// Path of a built program (quorvel-cli, quorvel, ...).
QString binary(const QString& name);

// A run of a built program: exit status and its two outputs.
struct ProgramRun {
    int code;
    QString out;
    QString err;
};
ProgramRun runProgram(const QString& name, const QStringList& args);

}  // namespace quorvel::test
