#pragma once

#include <QString>

#include "common/ListExport.h"

class QPushButton;
class QWidget;

namespace quorvel {

class UserInteraction;

// The save dialog of the "Exportar" buttons: the path chosen, empty when
// cancelled. SUGGESTED is a full path with the default name.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    virtual QString choose(QWidget* parent, const QString& suggested) = 0;
};

// The dialog the buttons open: Qt's file dialog (XLSX by default, CSV
// offered) unless a test has put its own in place (nullptr restores it).
SaveDialog& saveDialog();
void setSaveDialog(SaveDialog* dialog);

// A list screen's "Exportar" button.
QPushButton* botaoExportar(QWidget* parent);

// The road of "Exportar": the save dialog offers FILENAME in the folder last
// used (the documents folder at first); the list is written there with the
// screen disabled, a progress display for a long list, and the status line
// says where it went. A failure is told and leaves no file. True when the
// file was written.
bool exportarLista(QWidget* tela, UserInteraction& ui, const ExportList& lista,
                   const QString& fileName);

// The same for a screen of several lists (the invoice check): one choice of
// file, and each list written beside it under its own name ("Conferência
// 4711-0 ....xlsx" gives "Conferência 4711-0 ... - Vidas por grupo.xlsx").
bool exportarListas(QWidget* tela, UserInteraction& ui, const std::vector<ExportList>& listas,
                    const QString& fileName);

}  // namespace quorvel
