#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::test {

// A real FTP server (pyftpdlib) on 127.0.0.1 and a free port, serving a
// temporary root that holds ENV, REC and ATIVA. Stopped on destruction.
class FtpServer {
public:
    static inline const QString kUser = QStringLiteral("QRVUSR");
    static inline const QString kPassword = QStringLiteral("Segredo-Xq7!");

    // With TLS the server refuses plain logins; cert() is its self-signed
    // certificate (key included). PORT 0 takes a free one; another one lets
    // a second server stand where a first one stood. OPTIONS go to
    // tools/ftpserver.py as they are ("--read-limit", "--rename-delay").
    explicit FtpServer(bool tls = false, int port = 0, const QStringList& options = {});
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    QString root() const { return m_root.path(); }
    QString cert() const { return m_root.filePath(QStringLiteral("server.pem")); }
    QString folder(const QString& name) const;
    QString error() const { return m_error; }

    // Writes a file under the server root (NAME may hold a folder).
    void put(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// A port on 127.0.0.1 with nothing listening.
int closedPort();

}  // namespace quorvel::test
