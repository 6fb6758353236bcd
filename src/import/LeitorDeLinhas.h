#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace quorvel::importacao {

// The lines of an HR file, read in parts of a fixed size so that memory stays
// the same whatever the file's size. CR LF, or LF alone, ends a line; a last
// line without an end counts. A line longer than MAIOR is handed over cut
// there and flagged: the rest of it is read past, never kept.
class LeitorDeLinhas {
public:
    // Far beyond any HR line; a file without line ends is one such line.
    static constexpr qsizetype kMaiorLinha = 64 * 1024;
    static constexpr qsizetype kParte = 256 * 1024;

    explicit LeitorDeLinhas(QIODevice& in, qsizetype parte = kParte, qsizetype maior = kMaiorLinha);

    // The next line into LINHA, without its end; false after the last one.
    // A read failure raises an Error.
    bool proxima(QByteArray& linha);

    // Of the line last handed over: its number from 1, whether it was cut
    // at MAIOR, and the bytes of the file up to its end.
    qint64 numero() const { return m_numero; }
    bool longaDemais() const { return m_longa; }
    qint64 lidos() const { return m_lidos; }

private:
    bool encher();
    void guardar(QByteArray& linha, const char* de, qsizetype n);

    QIODevice& m_in;
    qsizetype m_maior;
    QByteArray m_parte;
    qsizetype m_pos = 0;
    qsizetype m_fim = 0;
    bool m_acabou = false;
    qint64 m_numero = 0;
    qint64 m_lidos = 0;
    qint64 m_tamanho = 0;  // bytes of the current line so far, kept or not
    bool m_longa = false;
};

}  // namespace quorvel::importacao
