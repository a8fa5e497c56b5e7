// Creates the delivered database: doruval_vt_olustur [--if-missing] PATH
// An existing file is never overwritten; with --if-missing it is left as it is and the run succeeds.
#include "core/Sema.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "kullanım: doruval_vt_olustur [--if-missing] DOSYA\n");
        return 2;
    }
    const QString path = args.first();
    const QFileInfo fi(path);
    if (fi.exists() || fi.isSymLink()) {
        if (ifMissing)
            return 0;
        std::fprintf(stderr, "%s zaten var; üzerine yazılmaz.\n", qPrintable(path));
        return 1;
    }
    try {
        VeritabaniOlustur(path);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
