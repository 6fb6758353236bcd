#pragma once

#include <QString>

#include "exchange/ConnectionServices.h"

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::exchange {

// The rules of the connection screen: the roads of pre-validation, send,
// reception, initial load, the locked state and the policy-transfer check.
class ConnectionRoads {
public:
    enum class Option { None, PreValidacao, Enviar, Receber };

    ConnectionRoads(Sessao& s, ConnectionServices& services);

    // The screen's notice for the special uses; empty for a subgroup.
    QString noticeForMarker() const;

    // The "OK" click. NEWSUBGROUPSCHOSEN: the main screen's list shows
    // "Novos subgrupos".
    void ok(Option option, bool newSubgroupsChosen);

    ModoRecepcao receptionMode() const { return m_mode; }
    // "OK" stays disabled once an invoice reception started.
    bool okDisabled() const { return m_okDisabled; }
    // The label that shows which subgroup the initial load is fetching.
    const QString& message() const { return m_message; }
    // The last click ended in a failure (reported through Erro.Tratar).
    bool failed() const { return m_failed; }

private:
    struct ProgramEnds {};

    void receive();
    void prevalidate();
    void send();
    void sendStep();
    void recordSend();
    void transferCheck();
    void initialLoad();
    void end(const QString& text = QString());
    void plain(const QString& text);
    void warn(const QString& text);
    void setBloq(int value);
    QString recFile(const QString& prefix) const;
    bool isTest() const;

    Sessao& m_s;
    ConnectionServices& m_svc;
    Option m_option = Option::None;
    ModoRecepcao m_mode = ModoRecepcao::Antigo;
    QString m_transferResult;
    bool m_okDisabled = false;
    bool m_failed = false;
    QString m_message;
};

}  // namespace quorvel::exchange
