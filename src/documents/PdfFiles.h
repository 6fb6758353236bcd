#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quorvel {
class Paths;
class UserInteraction;
}  // namespace quorvel

namespace quorvel::documents {

class PdfDevice;

// The files of one PDF run in PDF/ of the data root. Each is drawn beside
// its final name; only when every one is complete are they renamed into
// place and the success messages shown. A run that fails, or is dropped,
// leaves none of its files.
class ArquivosPdf {
public:
    // Creates PDF/ when missing; raises quorvel::Error with SOURCE when it
    // cannot.
    ArquivosPdf(const Paths& paths, const QString& source);
    ~ArquivosPdf();
    ArquivosPdf(const ArquivosPdf&) = delete;
    ArquivosPdf& operator=(const ArquivosPdf&) = delete;

    // What DRAW did with its device.
    enum class Desenho {
        Completo,    // ended the document, complete
        Incompleto,  // ended it, but the device could not complete it
        Nenhum,      // drew nothing: the run has no such file
    };

    // Draws the file NAME through DRAW. Raises quorvel::Error with SOURCE
    // when it is incomplete; DRAW's own errors pass through. Either way
    // nothing of the run is left.
    void desenhar(const QString& name, const QString& source,
                  const std::function<Desenho(PdfDevice&)>& draw);

    // Renames every file into place (a file of the same name is replaced)
    // and shows the two success messages; gives the paths in drawing order.
    // A file that cannot be put in place raises quorvel::Error with the
    // source it was drawn under.
    QStringList concluir(UserInteraction& ui);
    // The same without the messages, for a run that says its own.
    QStringList colocar();

    const QString& pasta() const { return m_pasta; }

private:
    void descartar();

    QString m_pasta;
    QStringList m_destinos;
    QStringList m_sources;    // each file's
    QStringList m_colocados;  // renamed into place so far
    bool m_concluido = false;
};

}  // namespace quorvel::documents
