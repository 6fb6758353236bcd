#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/Money.h"

// One parsed line of the HR file and what its validation found. Shared by
// the standard layouts, the client's own layout, the import run and the send
// history.
namespace quorvel::importacao {

// Every field as text, named by the MOVIMENTO column it fills; the value in
// money. Dates are "dd/MM/yyyy" texts as the file gave them.
struct RegistroImportacao {
    QString tipoMovimento;  // "0" none, "1" inclusion, "2" alteration, "3" exclusion
    QString MOV_IDENT;
    QString MOV_TIPO;  // "1" titular, "2" spouse
    QString MOV_NOME;
    QString MOV_DTNASC;
    QString MOV_SEXO;
    QString MOV_ESTCIVIL;
    QString MOV_CPF;
    QString MOV_MATRICULA;
    QString MOV_PIS;
    // The entry screen's form: 12 characters, then the check character;
    // empty when the file has no document.
    QString MOV_DOCTO_NUM;
    QString MOV_DOCTO_ORGAO;
    QString MOV_DOCTO_UF;
    QString MOV_DOCTO_EMISS;  // "00/00/0000" when there is none
    QString MOV_DTMOV;
    Money MOV_VALOR;  // whole units when SBG_TPVALOR is 3
    QString MOV_IDTITCONJ;

    // The line itself is unfit (too long, or a control byte): its columns
    // cannot be trusted.
    bool linhaInvalida = false;
    // The document field's separator position was not blank.
    bool documentoMalFormado = false;
    // The number or date field the line ends inside (its label), if any.
    QString cortadoEm;

    // The error texts of the failed rules, in rule order.
    QString erros;

    // The line's number in the file (from 1), so that every listed row can
    // be found in it, a row without a name too.
    qint64 numeroDaLinha = 0;

    bool operator==(const RegistroImportacao&) const = default;
};

// Error kinds, a set of flags kept for a whole file. The order is the order
// of the import run's summary.
enum TipoErro : unsigned {
    TipoMovimento = 1u << 0,
    Identificacao = 1u << 1,
    TipoTitularConjuge = 1u << 2,
    Nome = 1u << 3,
    DataNascimento = 1u << 4,
    Sexo = 1u << 5,
    EstadoCivil = 1u << 6,
    CPF = 1u << 7,
    Matricula = 1u << 8,
    PIS = 1u << 9,
    Valor = 1u << 10,
    IdTitularConjuge = 1u << 11,
    Linha = 1u << 12,
    TitularDoConjuge = 1u << 13,
};

// The labels of the kinds in TIPOS, in summary order.
QStringList rotulosDosErros(unsigned tipos);

// The text our own line check appends (both layouts).
inline constexpr char16_t kErroLinha[] = u"Linha inválida / ";

// A spouse is filed under its titular's identification: it must be one
// (digits, not 0, a valid CPF when SBG_TPIDENT is 1), and name a titular of
// the movement or of a line before. The texts of each failure.
inline constexpr char16_t kErroIdTitular[] = u"Ident.Titular / ";
inline constexpr char16_t kErroSemTitular[] = u"Titular não encontrado / ";

// Whether the subgroup's movement, with the lines imported before, holds a
// titular of that identification.
using TitularPresente = std::function<bool(qint64 ident)>;

// A row of the error list: the record's name and its error texts.
struct LinhaDeErro {
    qint64 linha = 0;  // the line's number in the file, from 1
    QString nome;
    QString erros;
    bool operator==(const LinhaDeErro&) const = default;
};

// What the validation of a file found.
struct ResultadoValidacao {
    unsigned tipos = 0;
    QList<LinhaDeErro> erros;

    bool valido() const { return tipos == 0; }
    // Appends TEXT to R's errors and raises KIND.
    void falha(RegistroImportacao& r, unsigned kind, QStringView text);
    // Closes R: a record with errors becomes a row of the list.
    void registra(const RegistroImportacao& r);
};

}  // namespace quorvel::importacao
