#pragma once

#include <QValidator>

// The key filters of the entry fields, as validators: what a key would have
// refused is also taken out of pasted text.
namespace quorvel {

// A validator that drops the characters ACCEPTS refuses and moves the cursor
// with them.
class CharFilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

protected:
    virtual bool accepts(QChar c) const = 0;
};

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
// punctuation and the other accented letters are refused.
class Filtra_Alfanumerico : public CharFilter {
public:
    using CharFilter::CharFilter;

protected:
    bool accepts(QChar c) const override;
};

}  // namespace quorvel
