#include <QCoreApplication>
#include <QTextStream>

#include "connlib/ProgramFolder.h"

// The updater: started at the next logon when updates wait. Applying them
// comes with the update download; until then there is never anything to do.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorrenew"));
    QTextStream(stdout) << "quorrenew: nenhuma atualização pendente em "
                        << quorlink::programFolder() << Qt::endl;
    return 0;
}
