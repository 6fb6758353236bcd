/*
 * Turns an own layout definition into the rows the Layout view lists: one per field, with its
 * name, start, size, type and a description of its format or literal values. Format labels come
 * from small tables indexed from 1. An out-of-range code or a nullptr slot gives an empty label.
 * Optional fields are listed only when their size is non-zero.
 */
#include "import/LayoutDisplay.h"

#include <initializer_list>

namespace quorvel::importacao {

namespace {

// Example: rotuloData(3) gives "DD/MM/AAAA". Codes 5 to 7 hit nullptr slots, and 0 or 11 fall
// outside the table; all of these give an empty label.
QString rotulo(int codigo, std::initializer_list<const char*> labels) {
    if (codigo < 1 || codigo > int(labels.size()))
        return {};
    const char* l = labels.begin()[codigo - 1];
    return l ? QString::fromLatin1(l) : QString();
}

// Quoting keeps an empty or blank literal visible as '' in the description.
QString q(const QString& lit) {
    return QLatin1Char('\'') + lit + QLatin1Char('\'');
}

// The numbers become decimal text, since the view's columns are all strings.
LinhaExibicao linha(const char* nome, int pos, int tam, const QString& tipo,
                    const QString& descricao) {
    return {QString::fromUtf8(nome), QString::number(pos), QString::number(tam), tipo, descricao};
}

}  // namespace

QString rotuloData(int codigo) {
    return rotulo(codigo, {"DDMMAAAA", "AAAAMMDD", "DD/MM/AAAA", "AAAA/MM/DD", nullptr, nullptr,
                           nullptr, "AA/MM/DD", "DD-JAN-AAAA", "DD-JAN-AA"});
}

QString rotuloValor(int codigo) {
    return rotulo(codigo, {"99999999999999", "99999999999,99", "ZZZ.ZZZ.ZZ9,99", "ZZZZZZZZZZ9,99",
                           "ZZ.ZZZ.ZZZ.ZZ9"});
}

QString rotuloCpf(int codigo) {
    return rotulo(codigo, {"999.999.999-99", "99999999999", "999999999-99", "ZZZZZZZZZZ9",
                           "ZZZZZZZZ9-99", "ZZZ.ZZZ.ZZ9-99"});
}

QString rotuloPis(int codigo) {
    return rotulo(codigo, {"99999999999999", "999.99999.99.9", "ZZZZZZZZZZZZZ9"});
}

QString rotuloMatricula(int codigo) {
    return rotulo(codigo, {"9999999", "9.999.999", "ZZZZZZ9", "Z.ZZZ.ZZ9"});
}

QString rotuloRg(int codigo) {
    return rotulo(codigo, {"XXXXXXXXXXXX-X", "XXXXXXXXXXXXX"});
}

// The five headings follow the field order of LinhaExibicao that tabela reads.
QStringList colunasExibicao() {
    return {QStringLiteral("CAMPO"), QStringLiteral("Pos.Inicial"), QStringLiteral("Tam."),
            QStringLiteral("Tipo"), QStringLiteral("Descrição")};
}

// Nome, Data Nasc, Sexo, Est.Civil and CPF are always listed. Tipo Segurado, Tp.Movimento, Valor,
// PIS and Matricula need a non-zero size. A non-zero RG size brings its issuer, issue date and UF
// rows with it. Fixed text fields are typed "A", Valor "N".
QList<LinhaExibicao> exibicaoDoLayout(const LayoutProprio& l) {
    const QString a = QStringLiteral("A");
    QList<LinhaExibicao> out;
    if (l.LAY_TAM_TIPSEG != 0) {
        out << linha("Tipo Segurado", l.LAY_POS_TIPSEG, l.LAY_TAM_TIPSEG, l.LAY_TIP_TIPSEG,
                     QStringLiteral("Titular = ") + q(l.LAY_LIT_TITULAR) +
                         QStringLiteral("  /  Conjuge = ") + q(l.LAY_LIT_CONJUGE));
    }
    out << linha("Nome", l.LAY_POS_NOMSEG, l.LAY_TAM_NOMSEG, a, {});
    out << linha("Data Nasc", l.LAY_POS_DATNAS, l.LAY_TAM_DATNAS, a, rotuloData(l.LAY_FOR_DATNAS));
    out << linha("Sexo", l.LAY_POS_SEXO, l.LAY_TAM_SEXO, l.LAY_TIP_SEXO,
                 QStringLiteral("Masculino = ") + q(l.LAY_LIT_MASCULINO) +
                     QStringLiteral("  /  Feminino = ") + q(l.LAY_LIT_FEMININO));
    out << linha("Est.Civil", l.LAY_POS_ESTCV, l.LAY_TAM_ESTCV, l.LAY_TIP_ESTCV,
                 QStringLiteral("Solteiro = ") + q(l.LAY_LIT_SOLTEIRO) +
                     QStringLiteral("  /  Casado = ") + q(l.LAY_LIT_CASADO) +
                     QStringLiteral(" /  Viuvo = ") + q(l.LAY_LIT_VIUVO) +
                     QStringLiteral("  /  Desquitado = ") + q(l.LAY_LIT_DESQUITADO) +
                     QStringLiteral(" / Divorciado = ") + q(l.LAY_LIT_DIVORCIADO) +
                     QStringLiteral("  / Outros = ") + q(l.LAY_LIT_OUTROS));
    if (l.LAY_TAM_TPMOV != 0) {
        out << linha("Tp.Movimento", l.LAY_POS_TPMOV, l.LAY_TAM_TPMOV, l.LAY_TIP_TPMOV,
                     QStringLiteral("Inclusao = ") + q(l.LAY_LIT_INCLUSAO) +
                         QStringLiteral("  /  Alteracao = ") + q(l.LAY_LIT_ALTERACAO) +
                         QStringLiteral(" /  Exclusao = ") + q(l.LAY_LIT_EXCLUSAO));
    }
    if (l.LAY_TAM_VALOR != 0)
        out << linha("Valor", l.LAY_POS_VALOR, l.LAY_TAM_VALOR, QStringLiteral("N"),
                     rotuloValor(l.LAY_FOR_VALOR));
    out << linha("CPF", l.LAY_POS_CPF, l.LAY_TAM_CPF, a, rotuloCpf(l.LAY_FOR_CPF));
    if (l.LAY_TAM_PIS != 0)
        out << linha("PIS", l.LAY_POS_PIS, l.LAY_TAM_PIS, a, rotuloPis(l.LAY_FOR_PIS));
    if (l.LAY_TAM_MATR != 0)
        out << linha("Matricula", l.LAY_POS_MATR, l.LAY_TAM_MATR, a,
                     rotuloMatricula(l.LAY_FOR_MATR));
    if (l.LAY_TAM_RG != 0) {
        out << linha("RG", l.LAY_POS_RG, l.LAY_TAM_RG, a, rotuloRg(l.LAY_FOR_RG));
        out << linha("Orgao Emissor", l.LAY_POS_ORGEMI, l.LAY_TAM_ORGEMI, a, {});
        out << linha("Data Emissao", l.LAY_POS_DATEMI, l.LAY_TAM_DATEMI, a, {});
        out << linha("U.F", l.LAY_POS_UFEMI, l.LAY_TAM_UFEMI, l.LAY_TIP_UFEMI, {});
    }
    // Always listed last; its size is cleared so the column shows blank instead of "0".
    LinhaExibicao titcj = linha("Ident.Tit/CJ", l.LAY_POS_TITCJ, 0, a, {});
    titcj.tamanho.clear();
    out << titcj;
    return out;
}

}  // namespace quorvel::importacao
