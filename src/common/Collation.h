#pragma once

#include <QString>
#include <string_view>

// The one Portuguese order for names: accents and case are folded, so
// "joã" finds "JOÃO" and "ÁGATA" sorts before "BIA". Names that fold alike
// keep a fixed order by their exact text.
namespace quorvel::collation {

// "Água-Marinha d'Ávila" -> "AGUA-MARINHA D'AVILA": marks removed, upper case.
QString fold(const QString& text);

// <0, 0, >0 as a sorts before, equal to, after b.
int compare(const QString& a, const QString& b);

// compare() of two UTF-8 texts, as the database hands them over.
int compareUtf8(std::string_view a, std::string_view b);

inline bool less(const QString& a, const QString& b) {
    return compare(a, b) < 0;
}

// Names under which the database knows the collation and the fold:
// "ORDER BY MOV_NOME COLLATE PTBR", "WHERE PTBR_DOBRAR(MOV_NOME) LIKE ?".
inline constexpr const char* kSqlCollation = "PTBR";
inline constexpr const char* kSqlFold = "PTBR_DOBRAR";

}  // namespace quorvel::collation
