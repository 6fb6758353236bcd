#pragma once

#include <QString>

namespace quorvel {

// Every file and folder of an installation, built from one data root.
class Paths {
public:
    explicit Paths(QString root);

    // $QUORVEL_HOME when set; else the program folder when it holds the
    // portable marker (Installation.h); else ~/.local/share/Trevalinos/Quorvel.
    static QString resolveRoot(const QString& programDir);

    const QString& root() const { return m_root; }
    QString file(const QString& name) const;

    QString envDir() const { return file(QStringLiteral("ENV")); }
    QString recDir() const { return file(QStringLiteral("REC")); }
    QString logDir() const { return file(QStringLiteral("LOG")); }
    QString bkpDir() const { return file(QStringLiteral("BKP")); }
    QString updDir() const { return file(QStringLiteral("UPD")); }
    QString pdfDir() const { return file(QStringLiteral("PDF")); }
    QString database() const { return file(QStringLiteral("quorvel.db")); }
    QString backup() const { return file(QStringLiteral("QUORVEL.BKP")); }
    QString liberado() const { return file(QStringLiteral("LIBERADO.TXT")); }
    QString settings() const { return file(QStringLiteral("quorvel.ini")); }

    // Creates the data root and its working folders when missing.
    bool ensureFolders() const;

    // The data is the insured lives' personal data: folders are for their
    // owner only (0700), and so are the files of the exchange, the history
    // copies, the logs and the settings (0600).
    static bool makeOwnerOnlyFolder(const QString& path);
    static bool ownerOnlyFile(const QString& path);
    // Tightens PATH to 0600 when it exists and is open to others.
    static bool tightenFile(const QString& path);

    // Finds NAME in DIR without regard to letter case; empty when absent.
    static QString findNoCase(const QString& dir, const QString& name);

private:
    QString m_root;
};

}  // namespace quorvel
