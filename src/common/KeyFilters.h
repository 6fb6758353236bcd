#pragma once

#include <QValidator>

class QLineEdit;

// The key filters of the entry fields, as validators: what a key would have
// refused is also taken out of pasted text. They judge only what the user
// adds; a text the program shows (a stored name with its accents, a value
// with its thousands point) stays as it is.
namespace quorvel {

// A validator that drops the characters ACCEPTS refuses from what an edit
// inserted and moves the cursor with them.
class CharFilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    // The text the program puts into the field: nothing of it is filtered.
    void aceitar(const QString& text) const { m_atual = text; }

protected:
    virtual bool accepts(QChar c) const = 0;
    // What a refused key may be typed as instead; a null QChar refuses it.
    virtual QChar instead(QChar) const { return {}; }

private:
    // The field's text after the last change, to tell what an edit added.
    mutable QString m_atual;
};

// Shows TEXT in EDIT as the program's own: its key filter leaves it alone
// and its length limit (meant for typing) does not cut it.
void mostrarTexto(QLineEdit* edit, const QString& text);

// Digits only.
class Filtra_Numero : public CharFilter {
public:
    using CharFilter::CharFilter;

protected:
    bool accepts(QChar c) const override;
};

// Digits and one comma; a second comma is refused.
class Filtra_Valor : public CharFilter {
public:
    using CharFilter::CharFilter;
    State validate(QString& input, int& pos) const override;

protected:
    bool accepts(QChar c) const override;
};

// No digits, no ".", no apostrophe.
class Filtra_Nome : public CharFilter {
public:
    using CharFilter::CharFilter;

protected:
    bool accepts(QChar c) const override;
};

// No apostrophe.
class Filtra_Apostrofo : public CharFilter {
public:
    using CharFilter::CharFilter;

protected:
    bool accepts(QChar c) const override;
};

// Space, the digits, A to Z and a to z, and the character of code 255 ("ÿ");
// punctuation is refused. Another accented letter is typed as its plain
// letter ("Ã" as "A", "ç" as "c"): refusing it would misspell the name
// without a word.
class Filtra_Alfanumerico : public CharFilter {
public:
    using CharFilter::CharFilter;

protected:
    bool accepts(QChar c) const override;
    QChar instead(QChar c) const override;
};

}  // namespace quorvel
