#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "session/Sessao.h"

namespace quorvel {

inline const QString kAppCaption = QStringLiteral("QUORVEL 8.1");
inline const QString kTestCaption = QStringLiteral("QUORVEL (Versão para testes)");
inline const QString kLockTitle =
    QStringLiteral("TREVALINOS - Quorvel - Movimentação Eletrônica de Segurados");

// The subgroup choice list as start-up leaves it.
struct SubgroupList {
    QStringList entries;  // "code     name" per subgroup, then "Novos subgrupos"
    int selected = -1;    // the entry to select, -1 for none
    bool testCaption = false;
};

// Start-up of the main program, without screens: open the database, refuse
// to work while updates wait, check the schema version, list the subgroups.
class Startup {
public:
    enum class Outcome { Ended, Locked, Ready };
    // Brings an older schema up to the current version; raises on failure.
    using Upgrader = std::function<void(Database&, const QString& fromVersion)>;

    Startup(Sessao& s, std::function<bool()> sistemaTravado, Upgrader upgrader = {});

    Outcome run();
    const SubgroupList& subgroups() const { return m_list; }

    // The steps, for the command line which has no lock question.
    bool openDatabase();
    bool checkSchema();
    SubgroupList listSubgroups();

    static QString entryFor(const QString& code, const QString& name);
    // The code of an entry: its first 15 characters, trimmed.
    static QString codeOfEntry(const QString& entry);

private:
    void fatal(const QString& text);

    Sessao& m_s;
    std::function<bool()> m_sistemaTravado;
    Upgrader m_upgrader;
    SubgroupList m_list;
};

// -1, 0 or 1 as version A is older than, equal to or newer than B
// ("8.1" and "8.1.0" are equal).
int compareVersions(const QString& a, const QString& b);

}  // namespace quorvel
