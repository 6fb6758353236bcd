#pragma once

#include <QString>
#include <exception>

namespace quorvel {

// The first user-defined error number (hexadecimal 80040001): the number of
// every error the system raises itself.
inline constexpr qint64 kUserError = -2147221503;

// A raised error: number, source and description. Each business operation
// catches, relabels the source with its own name and raises again.
class Error : public std::exception {
public:
    Error(qint64 number, QString source, QString description)
        : m_number(number), m_source(std::move(source)), m_description(std::move(description)) {
        m_what = (m_source + QStringLiteral(": ") + m_description).toUtf8();
    }
    static Error user(const QString& source, const QString& description) {
        return Error(kUserError, source, description);
    }

    qint64 number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    // Extra detail of a database failure: the engine's own result code.
    int nativeCode() const { return m_nativeCode; }
    void setNativeCode(int code) { m_nativeCode = code; }

    Error relabelled(const QString& source) const {
        Error e(m_number, source, m_description);
        e.m_nativeCode = m_nativeCode;
        return e;
    }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    qint64 m_number;
    QString m_source;
    QString m_description;
    int m_nativeCode = 0;
    QByteArray m_what;
};

}  // namespace quorvel
