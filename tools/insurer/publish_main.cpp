/*
 * Dispatches on the first argument and on how many arguments follow it. keygen takes two key
 * files, sign takes a key and a file plus an optional server name, and pack takes a file and an
 * archive path. It prints what keygen or sign returns, or the archive path once pack finishes. Any
 * other shape prints the usage and exits with 2, and an Error thrown by a command goes to stderr
 * with exit 1.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "common/Error.h"
#include "insurer/Publish.h"

// quorvel-publish: the insurer's publishing commands.
namespace {

int usage() {
    QTextStream(stderr) << "usage: quorvel-publish keygen SECRET-KEY-FILE PUBLIC-KEY-FILE\n"
                           "       quorvel-publish sign SECRET-KEY-FILE FILE [SERVER-NAME]\n"
                           "       quorvel-publish pack FILE ARCHIVE.zsg\n";
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.first();
    QTextStream out(stdout);
    try {
        if (command == QLatin1String("keygen") && args.size() == 3) {
            out << quorvel::publish::keygen(args.at(1), args.at(2)) << Qt::endl;
        } else if (command == QLatin1String("sign") && (args.size() == 3 || args.size() == 4)) {
            // With three arguments args.value(3) is an empty string, so sign always gets a server
            // name and an omitted one arrives empty.
            out << quorvel::publish::sign(args.at(1), args.at(2), args.value(3)) << Qt::endl;
        } else if (command == QLatin1String("pack") && args.size() == 3) {
            quorvel::publish::pack(args.at(1), args.at(2));
            out << args.at(2) << Qt::endl;
        } else {
            return usage();
        }
    } catch (const quorvel::Error& e) {
        QTextStream(stderr) << "quorvel-publish: " << e.description() << Qt::endl;
        return 1;
    }
    return 0;
}
