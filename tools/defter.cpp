// Fills a new database with a large, realistic book: doruval_defter PATH
// 50,000 customers, 250,000 contracts, 1,500,000 documents, their invoices and exchange rates.
// An existing file is never touched.
#include "core/DefterUret.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "kullanım: doruval_defter DOSYA\n");
        return 2;
    }
    QElapsedTimer t;
    t.start();
    try {
        DefterUret(args.first(), DefterOlcu{}, [&](const QString& ne) {
            std::fprintf(stderr, "%6.1f s  %s\n", double(t.elapsed()) / 1000.0, ne.toLocal8Bit().constData());
        });
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stderr, "%6.1f s  tamam\n", double(t.elapsed()) / 1000.0);
    return 0;
}
