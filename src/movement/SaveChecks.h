#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "common/Money.h"

namespace quorvel {

class Clock;
class UserInteraction;
struct Parametros;

// The fields of one life as keyed on the entry screen. The screen fills it
// and calls verificarVida before a save in the modes that include or alter.
struct VidaDigitada {
    QString identificacao;
    int tipo = 1;  // 1 titular, 2 spouse, 0 none chosen
    QString nome;
    QString nascimento;   // dd/mm/yyyy
    QString admissao;     // dd/mm/yyyy, keyed only when SBG_MIGR_NTV is "S"
    int estadoCivil = 0;  // MOV_ESTCIVIL code, 0 none chosen
    int sexo = 1;         // 1 male, 2 female, 0 none chosen
    QString cpf;
    QString pis;
    QString matricula;
    QString documentoNumero;
    QString documentoDigito;
    QString documentoOrgao;
    QString documentoUf;
    QString documentoEmissao = QStringLiteral("00/00/0000");
    QString valor;  // as keyed, "1.234,56"

    // True in the mode "incluir"; a spouse inclusion is compared with the
    // titular read from the movement.
    bool inclusao = true;
    int titularEstadoCivil = 0;
    int titularSexo = 0;
};

// The field that takes the focus after a message.
enum class CampoVida {
    Nenhum,
    Identificacao,
    OpcaoTitular,
    Nome,
    Nascimento,
    Admissao,
    EstadoCivil,
    OpcaoMasculino,
    Cpf,
    Matricula,
    Pis,
    DocumentoNumero,
    Valor,
    // Fields of the entry screen the save checks never name.
    IdentTitular,
    DataMovimento,
    Salvar,
    ValorUnico,
    Fator,
};

// One message of the checks, in the order it is shown.
struct AvisoVida {
    int verificacao = 0;  // 1 .. 26
    QString texto;
    CampoVida foco = CampoVida::Nenhum;
    bool prossegue = false;  // the save goes on after it
};

struct VeredictoVida {
    std::vector<AvisoVida> avisos;
    int idade = 0;  // to today, once the birth date was read
    // The capital of the life in whole units when the value passed:
    // Capital_Do_Salario with SBG_TPVALOR 1, the keyed capital with 3.
    qint64 capital = 0;

    // True when no message stopped the save.
    bool aprovado() const { return avisos.empty() || avisos.back().prossegue; }
    // The message that stopped the save, or null.
    const AvisoVida* recusa() const { return aprovado() ? nullptr : &avisos.back(); }
};

// Runs the save checks in order until one refuses. Writes back into VIDA
// what the checks normalise: a short identification or CPF padded with
// zeros, an empty employee number or PIS made "0".
VeredictoVida verificarVida(VidaDigitada& vida, const Parametros& p, const Clock& clock);

// Shows the messages of a verdict, each with the warning icon.
void mostrarAvisos(const VeredictoVida& veredicto, UserInteraction& ui);

}  // namespace quorvel
