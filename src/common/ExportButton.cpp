/*
 * Runs the list screens' Exportar action. escolher asks a SaveDialog for a path, starting in the
 * folder used last. gravar then writes each list there with exportList, with the screen disabled
 * and, for long lists, a progress display that can cancel. exportarLista writes one file, and
 * exportarListas writes one file per list beside the chosen path. The last folder is remembered
 * for the rest of the process.
 */
#include "common/ExportButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include "common/UserInteraction.h"

namespace quorvel {

namespace {

// Lists from this many rows show their progress.
constexpr qsizetype kListaLonga = 5000;

const QString kFiltroXlsx = QStringLiteral("Pasta de trabalho do Excel (*.xlsx)");
const QString kFiltroCsv = QStringLiteral("CSV separado por ponto e vírgula (*.csv)");

class QtSaveDialog final : public SaveDialog {
public:
    QString choose(QWidget* parent, const QString& suggested) override {
        QFileDialog d(parent, QStringLiteral("Exportar"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setNameFilters({kFiltroXlsx, kFiltroCsv});
        d.setDefaultSuffix(QStringLiteral("xlsx"));
        d.setDirectory(QFileInfo(suggested).absolutePath());
        d.selectFile(QFileInfo(suggested).fileName());
        // Switching the type filter swaps the default suffix and renames the typed file to match,
        // so choosing CSV turns "Lista.xlsx" into "Lista.csv"; an empty name is left alone.
        QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString& filtro) {
            const bool csv = filtro == kFiltroCsv;
            d.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("xlsx"));
            QString nome = QFileInfo(d.selectedFiles().value(0)).completeBaseName();
            if (!nome.isEmpty())
                d.selectFile(nome + (csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx")));
        });
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return QString();
        return d.selectedFiles().constFirst();
    }
};

// Set only by setSaveDialog and never deleted here, so the caller keeps the dialog alive while it
// is installed.
SaveDialog* g_dialog = nullptr;

// Folder of the last chosen file; filled from the documents folder, or home, on the first export.
QString g_pasta;

// Screens that cannot be used while the file is written.
class Desabilitada {
public:
    // Disables the widget for the scope's lifetime and re-enables it in the destructor, so every
    // return path restores it; a null widget is ignored.
    explicit Desabilitada(QWidget* w) : m_w(w) {
        if (m_w)
            m_w->setEnabled(false);
    }
    ~Desabilitada() {
        if (m_w)
            m_w->setEnabled(true);
    }
    Desabilitada(const Desabilitada&) = delete;
    Desabilitada& operator=(const Desabilitada&) = delete;

private:
    QWidget* m_w;
};

}  // namespace

SaveDialog& saveDialog() {
    static QtSaveDialog qt;
    return g_dialog ? *g_dialog : qt;
}

void setSaveDialog(SaveDialog* dialog) {
    g_dialog = dialog;
}

QPushButton* botaoExportar(QWidget* parent) {
    auto* b = new QPushButton(QStringLiteral("Exportar"), parent);
    b->setObjectName(QStringLiteral("cmdExportar"));
    return b;
}

namespace {

// The file the user chose for FILENAME, or empty when cancelled.
QString escolher(QWidget* tela, const QString& fileName) {
    if (g_pasta.isEmpty()) {
        g_pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (g_pasta.isEmpty() || !QFileInfo(g_pasta).isDir())
            g_pasta = QDir::homePath();
    }
    QString path = saveDialog().choose(tela, QDir(g_pasta).filePath(fileName));
    if (path.isEmpty())
        return {};
    // A name typed without its extension is a workbook.
    if (!exportFormatOf(path))
        path += QStringLiteral(".xlsx");
    // Only an accepted choice updates the remembered folder; a cancelled dialog keeps the previous
    // one.
    g_pasta = QFileInfo(path).absolutePath();
    return path;
}

// LISTA written to PATH; a failure is told.
bool gravar(QWidget* tela, UserInteraction& ui, const ExportList& lista, const QString& path) {
    ExportResult r;
    {
        Desabilitada desabilitada(tela);
        // Progress is shown from 5000 rows; counts above INT_MAX are clamped because the progress
        // calls take an int.
        const bool longa = lista.rows >= kListaLonga;
        if (longa)
            ui.progressStart(QStringLiteral("Exportar"), QStringLiteral("Exportando a lista..."),
                             int(std::min<qsizetype>(lista.rows, INT_MAX)));
        BusyScope busy(ui);
        // Called while writing: it advances the progress for long lists, calls keepAlive so the
        // interface keeps responding, and returns false to stop the export once the user asked to
        // end.
        r = exportList(lista, path, [&ui, longa](qsizetype feitas) {
            if (longa)
                ui.progressSet(int(std::min<qsizetype>(feitas, INT_MAX)));
            ui.keepAlive();
            return !ui.endRequested();
        });
        if (longa)
            ui.progressEnd();
    }
    // The scope above has ended, so the screen is enabled again before the error message appears;
    // a cancelled export fails without a message.
    if (!r.ok) {
        if (!r.cancelled)
            ui.message(r.error, Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace

bool exportarLista(QWidget* tela, UserInteraction& ui, const ExportList& lista,
                   const QString& fileName) {
    const QString path = escolher(tela, fileName);
    if (path.isEmpty() || !gravar(tela, ui, lista, path))
        return false;
    ui.status(QStringLiteral("Lista exportada para ") + QDir::toNativeSeparators(path));
    return true;
}

bool exportarListas(QWidget* tela, UserInteraction& ui, const std::vector<ExportList>& listas,
                    const QString& fileName) {
    const QString path = escolher(tela, fileName);
    if (path.isEmpty())
        return false;
    for (const ExportList& l : listas) {
        // Stops at the first list that fails; lists already written stay on disk.
        if (!gravar(tela, ui, l, exportBeside(path, l.name)))
            return false;
    }
    // The status shows the pattern of the names written, such as "Conferência ... - *.xlsx".
    ui.status(QStringLiteral("Listas exportadas para ") +
              QDir::toNativeSeparators(exportBeside(path, QStringLiteral("*"))));
    return true;
}

}  // namespace quorvel
