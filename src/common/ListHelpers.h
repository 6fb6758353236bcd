#pragma once

#include <QStringList>

class QTreeWidget;
class QTableView;

namespace quorvel {

// Prepares a report-style list: places it (twips), gives it a single border,
// empties it and gives it one column per title, in order.
void Configura_Lista(QTreeWidget* list, int left, int top, int height, int width,
                     const QStringList& titles);

// Sizes every column to the larger of its header and its contents. With
// STRETCHLAST false the last column keeps that size instead of stretching
// to the list's width.
void Ajusta_Colunas(QTreeWidget* list, bool stretchLast);
void Ajusta_Colunas(QTableView* view, bool stretchLast);

}  // namespace quorvel
