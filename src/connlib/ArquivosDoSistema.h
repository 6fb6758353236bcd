#pragma once

#include <QString>
#include <vector>

namespace quorlink {

// The program files that updates keep current, shared by the update check
// and the updater. An update file on the server is named after NOME
// ("Quorvel_200510141530.upd"); the installed file is INSTALADO, relative
// to the program folder; a downloaded update waits in UPD/ as LOCAL.
struct ArquivoDoSistema {
    QString nome;
    QString instalado;
    QString local;
    // Installed with mode 0755 (programs, the library) or 0644 (the help).
    bool executavel;
    bool atualizador;
};

const std::vector<ArquivoDoSistema>& ArquivosDoSistema();

// The entry for NOME (any letter case) or for its name in UPD/; null when
// the system has no such program file.
const ArquivoDoSistema* ArquivoPorNome(const QString& nome);
const ArquivoDoSistema* ArquivoPorNomeLocal(const QString& local);

// Splits an update file's name on the server, "<Nome>_<yyyymmddhhmm>.upd"
// (any letter case), into the program's name and the version. False for
// any other name.
bool LerNomeDeAtualizacao(const QString& nomeNoServidor, QString* nome, QString* versao);

// The version the updater last applied for A (yyyymmddhhmm), kept in the
// data root; empty when none was.
QString VersaoAplicada(const ArquivoDoSistema& a);
void GravarVersaoAplicada(const ArquivoDoSistema& a, const QString& versao);

}  // namespace quorlink
