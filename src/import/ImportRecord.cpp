/*
 * Turns error-kind flags into their labels and gathers the errors of a file's records. falha
 * appends a rule's text to the record and raises its kind on the file's result; registra, called
 * once a record's rules have run, adds it to the list only when text built up.
 */
#include "import/ImportRecord.h"

namespace quorvel::importacao {

// Labels come out in table order, which puts TitularDoConjuge (bit 13) before Linha (bit 12); for
// example, tipos 136 (Nome | CPF) gives {"Nome", "CPF"}. Bits outside the table are ignored.
QStringList rotulosDosErros(unsigned tipos) {
    static const std::pair<TipoErro, const char16_t*> kRotulos[] = {
        {TipoMovimento, u"Tipo de Movimento"},
        {Identificacao, u"Identificação"},
        {TipoTitularConjuge, u"Tipo Titular/Conjuge"},
        {Nome, u"Nome"},
        {DataNascimento, u"Data de Nascimento"},
        {Sexo, u"Sexo"},
        {EstadoCivil, u"Estado Civil"},
        {CPF, u"CPF"},
        {Matricula, u"Matrícula"},
        {PIS, u"PIS"},
        {Valor, u"Valor"},
        {IdTitularConjuge, u"Id.Titular/Conjuge"},
        {TitularDoConjuge, u"Titular do Cônjuge"},
        {Linha, u"Linha do arquivo"},
    };
    QStringList out;
    for (const auto& [kind, label] : kRotulos) {
        if (tipos & kind)
            out << QString::fromUtf16(label);
    }
    return out;
}

// Texts are concatenated; each carries its own " / " separator, as kErroLinha does.
void ResultadoValidacao::falha(RegistroImportacao& r, unsigned kind, QStringView text) {
    r.erros += text;
    tipos |= kind;
}

void ResultadoValidacao::registra(const RegistroImportacao& r) {
    if (!r.erros.isEmpty())
        erros.append({r.numeroDaLinha, r.MOV_NOME, r.erros});
}

}  // namespace quorvel::importacao
