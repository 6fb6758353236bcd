#pragma once

#include <QString>

// The insurer's side of what the connection library fetches: signed update
// files in "ATIVA" and ".zsg" archives in "REC" of the transfer server.
// ROOT is the folder the FTP server serves. Failures raise quorvel::Error.
namespace quorvel::publish {

// Writes a new Ed25519 key pair as base64 text: the secret key file with
// mode 0600, the public key file that installations keep as update.pub in
// their program folder. Returns the public key.
QString keygen(const QString& secretFile, const QString& publicFile);

// Writes FILE.sig beside FILE: the signature of FILE under the name it has
// on the server (its own file name unless SERVERNAME is given).
QString sign(const QString& secretFile, const QString& file, const QString& serverName = QString());

// Packs FILE into the ".zsg" archive ARCHIVE (the file under its bare name).
void pack(const QString& file, const QString& archive);

// Copies FILE into ROOT/FOLDER under NAME (its own name when empty), through
// a temporary file, so the server never lists half a file. Returns the
// path written.
QString place(const QString& root, const QString& folder, const QString& file,
              const QString& name = QString());

// Publishes PROGRAM (the installed file) as the update NAME_VERSION.upd in
// ROOT/ATIVA, with its signature beside it. VERSION is yyyymmddhhmm.
QString publishUpdate(const QString& root, const QString& secretFile, const QString& name,
                      const QString& version, const QString& program);

// Packs TEXTFILE and places the archive "<name without extension>.zsg" in
// ROOT/REC, where an installation fetches it.
QString publishArchive(const QString& root, const QString& textFile);

}  // namespace quorvel::publish
