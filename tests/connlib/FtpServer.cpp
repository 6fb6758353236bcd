/*
 * Runs a Python FTP server script as a child process and learns its port from the first line the
 * script writes to standard output. The constructor builds the served tree, can make a self-signed
 * certificate with openssl, then starts the script. Any failure returns early with m_port still 0
 * and m_error set, and started() reports exactly that. The destructor stops the process, and
 * closedPort hands out a loopback port with nothing listening on it.
 */
#include "FtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

namespace quorvel::test {

FtpServer::FtpServer(bool tls, int port, const QStringList& options) {
    // The served tree lives in a folder of its own, so the certificate is
    // not among the served files.
    const QString served = m_root.filePath(QStringLiteral("srv"));
    for (const char* d : {"ENV", "REC", "ATIVA"})
        QDir().mkpath(served + QLatin1Char('/') + QLatin1String(d));

    QStringList args{qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/tools/ftpserver.py"),
                     QStringLiteral("--root"),
                     served,
                     QStringLiteral("--user"),
                     kUser,
                     QStringLiteral("--port"),
                     QString::number(port)};
    args << options;
    if (tls) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       cert(), QStringLiteral("-out"), m_root.filePath(QStringLiteral("crt.pem"))});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            m_error = QString::fromLocal8Bit(openssl.readAllStandardError());
            return;
        }
        // One file with the key and the certificate for the server; the
        // certificate alone is what a client trusts.
        QFile key(cert());
        QFile crt(m_root.filePath(QStringLiteral("crt.pem")));
        // Opening the key file in Append mode puts the certificate after the key, so cert()
        // becomes one PEM file holding both.
        if (!key.open(QIODevice::Append) || !crt.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("certificate files");
            return;
        }
        key.write(crt.readAll());
        args << QStringLiteral("--cert") << cert();
    }
    // The password travels in the environment, not on the command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_FTP_PASSWORD"), kPassword);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Separate channels keep stderr out of stdout, whose first line must be the port; stderr is
    // kept for m_error.
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    // Waits until a whole line is buffered; each wait may last up to 15 seconds, and on a timeout
    // whatever the script wrote to stderr becomes the error.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(15000)) {
            m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
            return;
        }
    }
    // A line that is not a number gives 0 from toInt, which leaves started() false.
    m_port = m_process.readLine().trimmed().toInt();
}

FtpServer::~FtpServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

// Names resolve under srv, the served tree, not under root(), which also holds the certificate
// files.
QString FtpServer::folder(const QString& name) const {
    return m_root.filePath(QStringLiteral("srv/") + name);
}

void FtpServer::put(const QString& name, const QByteArray& bytes) const {
    QFile f(folder(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write a served file");
}

int closedPort() {
    // Bound and closed again without listening: connections are refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // addr is zeroed, so sin_port is 0 and bind picks a free port that getsockname reads back; if
    // socket, bind or getsockname fails, 1 is returned.
    socklen_t len = sizeof addr;
    int port = 1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

}  // namespace quorvel::test
