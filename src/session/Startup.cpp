/*
 * Carries out the main program's start-up without screens. run opens the database, creating the
 * schema when the file is new, then asks about pending updates. It then checks the FLAG row's
 * schema version and lists the subgroups. Each step reports its own failure through fatal, which
 * shows a critical message and asks the program to end, and then returns false so that run stops.
 * The session receives TipoResp from FLAG and, when exactly one subgroup exists, that subgroup's
 * code.
 */
#include "session/Startup.h"

#include <QFileInfo>

#include "database/Database.h"
#include "database/Schema.h"

namespace quorvel {

bool isValidSubgroupCode(const QString& code) {
    // Only exactly eleven characters, each from '0' to '9', pass; other Unicode digits fail the
    // range test.
    if (code.size() != 11)
        return false;
    for (QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    // Parts are compared as numbers, with missing or unreadable parts counting as 0: "8.10"
    // against "8.9" compares 10 with 9 and gives 1, and "8.1" against "8.1.0" gives 0.
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa.at(i).toInt() : 0;
        const int y = i < pb.size() ? pb.at(i).toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

Startup::Startup(Sessao& s, std::function<bool()> sistemaTravado, Upgrader upgrader)
    : m_s(s), m_sistemaTravado(std::move(sistemaTravado)), m_upgrader(std::move(upgrader)) {}

void Startup::fatal(const QString& text) {
    m_s.ui.message(text, Icon::Critical, kTitle);
    m_s.ui.endProgram(1);
}

QString Startup::entryFor(const QString& code, const QString& name) {
    return code + QStringLiteral("     ") + name;
}

QString Startup::codeOfEntry(const QString& entry) {
    // An 11-digit code plus five spaces is 16 characters, so the first 15, trimmed, give the code
    // back; "Novos subgrupos" is exactly 15 characters and comes back whole.
    return entry.left(15).trimmed();
}

namespace {

// Why the data root's folders could not be made: a file in the place of
// one of them is named, so that the user knows what to move away.
QString pastaInutilizavel(const Paths& paths) {
    // The root is checked first, so a file standing where the data root should be is named before
    // any subfolder.
    for (const QString& pasta : {paths.root(), paths.envDir(), paths.recDir(), paths.logDir(),
                                 paths.bkpDir(), paths.pdfDir(), paths.updDir()}) {
        const QFileInfo info(pasta);
        if (info.exists() && !info.isDir())
            return QStringLiteral("Um arquivo ocupa o lugar da pasta ") + pasta +
                   QStringLiteral(": mova-o ou renomeie-o");
    }
    return QStringLiteral("Pasta de dados inacessível: ") + paths.root();
}

}  // namespace

bool Startup::openDatabase() {
    const QString path = m_s.paths.database();
    // Whether the file existed is checked before opening, since opening may create it; only a new
    // file gets the schema.
    const bool fresh = !QFileInfo::exists(path);
    if (!m_s.paths.ensureFolders() || !m_s.Conexao.open(path)) {
        QString why = m_s.Conexao.lastError();
        // Without a database error, the folders are what failed, so the message names the blocking
        // file or the root.
        if (why.isEmpty())
            why = pastaInutilizavel(m_s.paths);
        fatal(QStringLiteral("Falha na Abertura do Banco de Dados - \r\n") + why);
        return false;
    }
    if (fresh) {
        try {
            db::createSchema(m_s.Conexao);
        } catch (const Error& e) {
            // The half-made file is closed and deleted, so the next run creates it again instead
            // of finding a database with no schema.
            m_s.Conexao.close();
            QFile::remove(path);
            fatal(QStringLiteral("Falha na Abertura do Banco de Dados - \r\n") + e.description());
            return false;
        }
    }
    return true;
}

bool Startup::checkSchema() {
    // TipoResp stays 1 unless FLAG_RESP holds a value.
    m_s.TipoResp = 1;
    QString version;
    try {
        ResultSet flag = m_s.Conexao.query(QStringLiteral("SELECT * FROM FLAG WHERE CHAVE = 1"));
        if (!flag.next()) {
            fatal(
                QStringLiteral("O banco de dados não tem o registro de controle (FLAG).\r\n"
                               "Sua versão não pode ser conhecida e nada foi alterado.\r\n"
                               "Restaure a cópia de segurança QUORVEL.BKP ou procure o suporte."));
            return false;
        }
        if (!flag.isNull(QStringLiteral("FLAG_RESP")))
            m_s.TipoResp = int(flag.integer(QStringLiteral("FLAG_RESP")));
        version = flag.text(QStringLiteral("FLAG_VERSAO")).trimmed();
    } catch (const Error& e) {
        fatal(QStringLiteral("Falha na Abertura do Banco de Dados - \r\n") + e.description());
        return false;
    }
    // At the current version only the opening statements run, in one transaction that is committed
    // after the last one.
    if (version == db::kSchemaVersion) {
        try {
            Transaction tx(m_s.Conexao);
            for (const QString& sql : db::openingStatements())
                m_s.Conexao.exec(sql);
            tx.commit();
        } catch (const Error& e) {
            fatal(QStringLiteral("Falha na Abertura do Banco de Dados - \r\n") + e.description());
            return false;
        }
        return true;
    }
    // A newer database is refused before any upgrade, so an older program never changes it.
    if (compareVersions(version, db::kSchemaVersion) > 0) {
        fatal(QStringLiteral("O banco de dados está na versão %1, mais nova que a deste "
                             "programa (%2).\r\nInstale a versão atual do Quorvel. Nada foi "
                             "alterado.")
                  .arg(version, db::kSchemaVersion));
        return false;
    }
    // Without an upgrader, which is the default, every older version is refused.
    if (!m_upgrader) {
        fatal(QStringLiteral("A versão %1 do banco de dados não pode ser atualizada por este "
                             "programa. Nada foi alterado.")
                  .arg(version));
        return false;
    }
    try {
        m_upgrader(m_s.Conexao, version);
    } catch (const Error& e) {
        // The upgrader's message is shown as it is, without the opening-failure prefix.
        fatal(e.description());
        return false;
    }
    return true;
}

SubgroupList Startup::listSubgroups() {
    SubgroupList list;
    ResultSet r = m_s.Conexao.query(
        QStringLiteral("SELECT SBG_CODSBG, SBG_NOME FROM PARAMETRO ORDER BY SBG_CODSBG"));
    QStringList codes;
    while (r.next()) {
        codes << r.text(QStringLiteral("SBG_CODSBG"));
        list.entries << entryFor(codes.back(), r.text(QStringLiteral("SBG_NOME")));
    }
    // "Novos subgrupos" always comes last, after the subgroups ordered by code.
    list.entries << kNewSubgroups;
    // Only a single installed subgroup is preselected and put into the session; with none or
    // several, selected stays -1 and the caption stays normal.
    if (codes.size() == 1) {
        m_s.CodSubgrupo = codes.front();
        list.selected = 0;
        list.testCaption = codes.front() == kTestSubgroup;
    }
    return list;
}

Startup::Outcome Startup::run() {
    // Resetting first means a failed or locked start never leaves an earlier subgroup in the
    // session.
    m_s.CodSubgrupo = kNoSubgroup;
    if (!openDatabase())
        return Outcome::Ended;

    // Without a lock callback, no lock check is made.
    if (m_sistemaTravado && m_sistemaTravado()) {
        const QString text = QStringLiteral(
            "Atenção...\r\n\r\n"
            "O Sistema Quorvel possui atualizações a efetivar.\r\n"
            "Caso você já tenha reiniciado o computador e\r\n"
            "ainda continua recebendo esta mensagem, será\r\n"
            "necessário tentar efetuar uma nova conexão para\r\n"
            "que estas atualizações sejam efetivadas.\r\n\r\n"
            "Você já reiniciou o computador ? ");
        // "No" ends the program with code 0; "yes" marks the session travado and skips the schema
        // check and the subgroup list.
        if (!m_s.ui.ask(text, Icon::Critical, kLockTitle)) {
            m_s.ui.message(QStringLiteral("Favor reiniciar seu computador"), Icon::Warning, kTitle);
            m_s.ui.endProgram(0);
            return Outcome::Ended;
        }
        m_s.CodSubgrupo = kLocked;
        return Outcome::Locked;
    }

    if (!checkSchema())
        return Outcome::Ended;
    try {
        m_list = listSubgroups();
    } catch (const Error& e) {
        fatal(QStringLiteral("Falha na Abertura do Banco de Dados - \r\n") + e.description());
        return Outcome::Ended;
    }
    return Outcome::Ready;
}

}  // namespace quorvel
