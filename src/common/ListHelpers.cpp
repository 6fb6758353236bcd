/*
 * Sets up the report-style lists and sizes their columns; Configura_Lista is meant to run first,
 * Ajusta_Colunas after rows are filled.
 */
#include "common/ListHelpers.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>

#include "common/Twips.h"

namespace quorvel {

void Configura_Lista(QTreeWidget* list, int left, int top, int height, int width,
                     const QStringList& titles) {
    // The arguments come in as left, top, height, width, but setGeometry takes width before
    // height, so the last two are swapped here on purpose.
    list->setGeometry(twips(left), twips(top), twips(width), twips(height));
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(1);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    // Rows are cleared before the column count changes, so old rows never survive into a new
    // layout.
    list->clear();
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->header()->setVisible(true);
}

void Ajusta_Colunas(QTreeWidget* list, bool stretchLast) {
    list->header()->setStretchLastSection(stretchLast);
    // Each column is fitted to its header and its current rows, so calling this before rows are
    // added sizes columns to the headers alone.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

void Ajusta_Colunas(QTableView* view, bool stretchLast) {
    view->horizontalHeader()->setStretchLastSection(stretchLast);
    view->resizeColumnsToContents();
}

}  // namespace quorvel
